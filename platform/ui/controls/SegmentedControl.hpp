#pragma once

#include "ui/controls/Control.hpp"
#include "ui/core/AttributedString.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kartova::ui {

class Label;

/// Segments of equal width, each a title; the selected one is filled with the tint colour. A tap
/// selects a segment and sends value-changed. Title attributes are kept per control state; the
/// selected segment uses the selected state's, falling back to the normal state's.
class SegmentedControl : public Control {
public:
    static constexpr long kNoSegment = -1;

    explicit SegmentedControl(std::vector<std::string> titles = {});
    const char* typeName() const override { return "SegmentedControl"; }

    long numberOfSegments() const { return static_cast<long>(titles_.size()); }
    const std::string& titleForSegment(long index) const { return titles_.at(static_cast<std::size_t>(index)); }
    void setTitle(std::string title, long index);
    long selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(long index);

    /// The attributes set for exactly that state (empty when none).
    TextAttributes titleTextAttributes(unsigned state) const;
    void setTitleTextAttributes(TextAttributes attributes, unsigned state);
    /// The segment title labels, in order.
    const std::vector<std::shared_ptr<Label>>& segmentLabels() const { return labels_; }

    void layoutSubviews() override;
    void endTracking(const Touch* touch, const Event* event) override;
    void tintColorDidChange() override { restyle(); }

private:
    void rebuild();
    void restyle();
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<Label>> labels_;
    long selected_ = kNoSegment;
    std::map<unsigned, TextAttributes> attributes_;
};

}  // namespace kartova::ui
