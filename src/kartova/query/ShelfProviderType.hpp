#pragma once

namespace kartova {

/// The kinds of content a shelf shows (and its back stack keeps).
enum class ShelfProviderType {
    Category,
    MultiShelf,
    Search,
    RichContent,
    DeepLink,
    Promotion,
    Basket,
    BarCode,
    AlternativeProducts,
    SmartShelf,
};

}  // namespace kartova
