#pragma once

#include "ui/views/View.hpp"

namespace kartova {

/// The content of the purchase flow's info popup: a plain view the popup's confirm button closes.
class DefaultInfoView : public ui::View {
public:
    using ui::View::View;
    const char* typeName() const override { return "DefaultInfoView"; }
};

}  // namespace kartova
