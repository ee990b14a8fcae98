#pragma once

namespace kartova {

/// The layout heights the shelf, its bars and panels, checkout and the other full screens size
/// their views with. Each is worked out from the main screen at its first read and kept for the
/// process (a later size or orientation change does not update it). Main thread.
class LayoutConstants {
public:
    LayoutConstants() = delete;

    static double mainScreenHeight();
    static double mainScreenWidth();
    /// Status bar height at first use + 44.
    static double navigationBarHeight();
    /// 13.3 % of the width, plus the key window's bottom safe-area inset on notched phones.
    static double bottomBarHeight();
    /// 20 on notched phones, else 0.
    static double bottomBarBottomViewHeight();
    static double bottomBarHeightForTopState();
    /// Distances of the category and barcode panels from the bottom bar that the shelf records
    /// from its layout (0 until then), for the panels to restore.
    static double bottomBarToCategories();
    static double bottomBarToBarCode();
    static void setBottomBarToCategories(double value);
    static void setBottomBarToBarCode(double value);
    static double productInfoViewHeight();
    static double productInfoViewMinimumHeight();
    static double categoriesViewPartiallyOpenedHeight();
    static double categoriesViewFullyOpenedHeight();
    static double purchaseViewPopUpHeight();
    /// A full-width 16:9 video (rounded half away from zero) plus the bottom bar: the rich content
    /// pages at partial height.
    static double richContentViewMinimalHeight();
};

}  // namespace kartova
