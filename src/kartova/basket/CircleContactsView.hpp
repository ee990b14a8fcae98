#pragma once

#include "kartova/user/Contact.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/elements/widgets/RoundImageView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <vector>

namespace kartova {

/// One round avatar of the contact circles: the member's picture, or initials on a colour.
class CircleContactImageView : public SimpleRoundImageView {
public:
    CircleContactImageView();
    const char* typeName() const override { return "CircleContactImageView"; }
    std::shared_ptr<ui::Label> label;

private:
    void setupAsCircle();
};

/// The overlapping avatars that stand for a shared basket's members in the basket's top bar: up
/// to three members, or two and a sign for more. The row is a button; the top panel turns its tap
/// into the start of sharing. Main thread only.
class CircleContactsView : public ui::Button {
public:
    CircleContactsView();
    const char* typeName() const override { return "CircleContactsView"; }

    int count = 0;
    int numberOfCircles = 3;

    /// Clears every circle and fills them from the basket's members, in one 0.2 s animation.
    void update(const db::List<UserInCart>& members);
    /// The members' contacts to show for `userIsOwner` (the shopper is a member): never the
    /// shopper's own number; only owner and shared members unless the shopper is a member; at
    /// most numberOfCircles.
    std::vector<Contact> prepareContactsForTheView(const std::vector<Contact>& contacts, bool userIsOwner) const;
    /// The circle tagged `tag` (1 to numberOfCircles).
    CircleContactImageView* circle(int tag) const;

private:
    std::shared_ptr<CircleContactImageView> createFirstCircle();
    std::shared_ptr<CircleContactImageView> createMoreCircle(const std::shared_ptr<CircleContactImageView>& after,
                                                             bool last);
    void clearCircles();
    void updateCircles(const db::List<UserInCart>& members);
};

}  // namespace kartova
