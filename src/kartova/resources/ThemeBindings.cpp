#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeBindingsTemplateImages.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/HtmlText.hpp"
#include "kartova/resources/RequestedImage.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBoundElement.hpp"
#include "maps/AnnotationView.hpp"
#include "ui/components/MaterialLikeTextField.hpp"
#include "ui/controllers/NavigationBar.hpp"
#include "ui/controllers/NavigationItem.hpp"
#include "ui/controllers/TabBarController.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/BarButtonItem.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/PageControl.hpp"
#include "ui/controls/ProgressView.hpp"
#include "ui/controls/SearchBar.hpp"
#include "ui/controls/SegmentedControl.hpp"
#include "ui/controls/Switch.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"
#include "ui/text/TextView.hpp"
#include "ui/views/View.hpp"

#include <atomic>
#include <cstdint>
#include <iostream>
#include <string_view>
#include <vector>

namespace kartova::ThemeBindings {

namespace {

using BindingStore::Update;

// One key per binding slot.
constexpr std::string_view kBackgroundViewKey = "backgroundViewKey";
constexpr std::string_view kTintColorViewKey = "tintColorViewKey";
constexpr std::string_view kRoundCornersKey = "roundCornersKey";
constexpr std::string_view kLayerBorderColorKey = "layerBorderColorKey";
constexpr std::string_view kViewControllerTitleKey = "viewControllerTitleKey";
constexpr std::string_view kLabelTextColorKey = "labelTextColorKey";
constexpr std::string_view kLabelFontKey = "labelFontKey";
constexpr std::string_view kLabelTextKey = "labelTextKey";
constexpr std::string_view kLabelBackgroundColorKey = "labelBackgroundColorKey";
constexpr std::string_view kLabelTextPredicate = "labelTextPredicate";
constexpr std::string_view kLabelTextKeys = "labelTextKeys";
constexpr std::string_view kOnTintColorKey = "onTintColorKey";
constexpr std::string_view kButtonImageKey = "buttonImageKey";
constexpr std::string_view kButtonImageStateKey = "buttonImageStateKey";
constexpr std::string_view kButtonImageTemplateKey = "buttonImageTemplateKey";
constexpr std::string_view kButtonBackgroundImageKey = "buttonBackgroundImageKey";
constexpr std::string_view kButtonBackgroundImageStateKey = "buttonBackgroundImageStateKey";
constexpr std::string_view kButtonTitleKey = "buttonTitleKey";
constexpr std::string_view kButtonTitleStateKey = "buttonTitleStateKey";
constexpr std::string_view kButtonTitleColorKey = "buttonTitleColorKey";
constexpr std::string_view kButtonTitleColorStateKey = "buttonTitleColorStateKey";
constexpr std::string_view kButtonBackGroundColorKey = "buttonBackGroundColorKey";
constexpr std::string_view kButtonTintColorKey = "buttonTintColorViewKey";
constexpr std::string_view kBarButtonTintColorKey = "barButtonTintColorKey";
constexpr std::string_view kImageAssocKey = "imageAssocKey";
constexpr std::string_view kImageViewTintColorKey = "imageViewTintColorViewKey";
constexpr std::string_view kImageTintColorKey = "imageTintColorKey";
constexpr std::string_view kAnnotationImageKey = "annotationImageAssocKey";
constexpr std::string_view kPinTintColorKey = "pinTintColorKey";
constexpr std::string_view kTextfieldTextKey = "textfieldTextKey";
constexpr std::string_view kTextfieldTextColorKey = "textfieldTextColorKey";
constexpr std::string_view kTextfieldPlaceholderKey = "textfieldPlaceholderKey";
constexpr std::string_view kTextfieldTextFontKey = "textfieldTextFontKey";
constexpr std::string_view kMaterialPlaceHolderColorKey = "materialTextFieldPlaceHolderColorKey";
constexpr std::string_view kMaterialBorderActiveColorKey = "materialTextFieldBorderActiveColorKey";
constexpr std::string_view kMaterialBorderInactiveColorKey = "materialTextFieldBorderInactiveColorKey";
constexpr std::string_view kTextviewTextKey = "textviewTextKey";
constexpr std::string_view kTextviewTextColorKey = "textviewTextColorKey";
constexpr std::string_view kTextviewTextFontKey = "textviewTextFontKey";
constexpr std::string_view kSearchbarPlaceholderKey = "searchbarPlaceholderKey";
constexpr std::string_view kNavBarTintColorKey = "navBarTintColorKey";
constexpr std::string_view kTabBarBarTintColor = "tabBarBarTintColor";
constexpr std::string_view kUnselectedItemTintColorTabBar = "unselectedItemTintColorTabBar";
constexpr std::string_view kSetImageKey = "setImageKey";
constexpr std::string_view kSelectedImageKey = "selectedImageKey";
constexpr std::string_view kPageIndicatorTintColorKey = "pageIndicatorTintColorKey";
constexpr std::string_view kCurrentPageIndicatorTintColorKey = "currentPageIndicatorTintColorKey";
constexpr std::string_view kProgressViewTintColorKey = "progressViewTintColorKey";
constexpr std::string_view kSegmentTitleTextAttributesKey = "segmentTitleTextAttributesKey";
constexpr std::string_view kSegmentTitleTextAttributesStateKey = "segmentTitleTextAttributesStateKey";

ResourceManager& resources() { return ResourceManager::shared(); }
ui::Color color(const std::string& keyPath) { return resources().UIColorBy(keyPath); }
std::string localized(const std::string& keyPath) { return resources().LocalizedStringBy(keyPath); }
ui::Font font(const std::string& keyPath) { return resources().UIFontBy(keyPath); }
std::shared_ptr<const ui::Image> image(const std::string& keyPath) { return resources().UIImageBy(keyPath, true); }

void onMainQueue(std::function<void()> work) { dispatch::DispatchQueue::main().async(std::move(work)); }

template <class T>
std::shared_ptr<T> strong(T& object) {
    return std::static_pointer_cast<T>(object.shared_from_this());
}

// --- Storage and registration, per root type -----------------------------------------------

std::weak_ptr<const void> ownerOf(const ui::View& view) { return view.weak_from_this(); }
std::weak_ptr<const void> ownerOf(const ui::Layer& layer) { return layer.weak_from_this(); }
std::weak_ptr<const void> ownerOf(const ui::ViewController& controller) { return controller.weak_from_this(); }
std::weak_ptr<const void> ownerOf(const ui::BarButtonItem& item) { return item.weak_from_this(); }
std::weak_ptr<const void> ownerOf(const ui::TabBarItem& item) { return item.lifetime(); }

template <class T>
void store(T& object, std::string_view key, const std::optional<std::string>& value) {
    if (value) {
        BindingStore::set(&object, ownerOf(object), key, *value);
    } else {
        BindingStore::remove(&object, key);
    }
}

template <class T>
std::optional<std::string> read(const T& object, std::string_view key) {
    return BindingStore::text(&object, key);
}

void registerThemes(ui::View& view) {
    std::weak_ptr<ui::View> weak = view.weak_from_this();
    BindingStore::registerFor(&view, weak, Update::themes, [weak] {
        if (auto object = weak.lock()) updateThemes(*object);
    });
}

void registerLanguage(ui::View& view) {
    std::weak_ptr<ui::View> weak = view.weak_from_this();
    BindingStore::registerFor(&view, weak, Update::language, [weak] {
        if (auto object = weak.lock()) updateLanguage(*object);
    });
}

void registerThemes(ui::Layer& layer) {
    std::weak_ptr<ui::Layer> weak = layer.weak_from_this();
    BindingStore::registerFor(&layer, weak, Update::themes, [weak] {
        if (auto object = weak.lock()) updateThemes(*object);
    });
}

void registerThemes(ui::ViewController& controller) {
    std::weak_ptr<ui::ViewController> weak = controller.weak_from_this();
    BindingStore::registerFor(&controller, weak, Update::themes, [weak] {
        if (auto object = weak.lock()) updateThemes(*object);
    });
}

void registerThemes(ui::BarButtonItem& item) {
    std::weak_ptr<ui::BarButtonItem> weak = item.weak_from_this();
    BindingStore::registerFor(&item, weak, Update::themes, [weak] {
        if (auto object = weak.lock()) updateThemes(*object);
    });
}

void registerThemes(ui::TabBarItem& item) {
    // The store checks the item's lifetime before it calls.
    BindingStore::registerFor(&item, item.lifetime(), Update::themes, [item = &item] { updateThemes(*item); });
}

// The setter rule: store, stop when blank, register, apply.
template <class T>
bool bindSlot(T& object, std::string_view key, const std::optional<std::string>& keyPath) {
    store(object, key, keyPath);
    if (!keyPath || !BindingStore::hasText(*keyPath)) return false;
    registerThemes(object);
    return true;
}

// --- Texts ----------------------------------------------------------------------------------

void applyText(ui::Label& label, const std::string& keyPath) {
    auto text = localized(keyPath);
    if (!isHtmlText(text)) {
        label.setText(std::move(text));
        return;
    }
    label.setAttributedText(attributedStringFromHtml(text, label.font()).value_or(ui::AttributedString{}));
}

void applyText(ui::TextView& view, const std::string& keyPath) {
    auto text = localized(keyPath);
    if (!isHtmlText(text)) {
        view.setText(std::move(text));
        return;
    }
    view.setAttributedText(attributedStringFromHtml(text, view.font()).value_or(ui::AttributedString{}));
}

void applyFont(ui::Label& label, const std::string& keyPath) {
    auto held = strong(label);
    label.setFont(resources().UIFontBy(keyPath, [held](bool success, std::optional<ui::Font> font) {
        if (success && font) held->setFont(*font);
    }));
}

std::string assemble(std::string text, std::vector<std::string> keyPaths) {
    std::size_t next = 0;
    while (next < keyPaths.size()) {
        const auto at = text.find("%@");
        if (at == std::string::npos) break;
        text.replace(at, 2, localized(keyPaths[next++]));
    }
    return text;
}

void assignAssembled(ui::Label& label, std::string text) {
    onMainQueue([held = strong(label), text = std::move(text)] {
        if (held->text() != text) held->setText(text);
    });
}

void applyPlaceholderSlot(ui::TextField& field) {
    const auto stored = BindingStore::value(&field, kTextfieldPlaceholderKey);
    if (!stored) return;
    if (const auto* keyPath = std::get_if<std::string>(&*stored)) {
        field.setPlaceholder(localized(*keyPath));
    } else if (const auto* pair = std::get_if<CompositePlaceholder>(&*stored)) {
        if (pair->localizableText && BindingStore::hasText(*pair->localizableText)) {
            field.setPlaceholder(localized(*pair->localizableText) + pair->fixedText.value_or(""));
        }
    }
}

// --- Button pairs -----------------------------------------------------------------------------

struct PairKeys {
    std::string_view keyPath;
    std::string_view state;
};
constexpr PairKeys kImagePair{kButtonImageKey, kButtonImageStateKey};
constexpr PairKeys kBackgroundImagePair{kButtonBackgroundImageKey, kButtonBackgroundImageStateKey};
constexpr PairKeys kTitlePair{kButtonTitleKey, kButtonTitleStateKey};
constexpr PairKeys kTitleColorPair{kButtonTitleColorKey, kButtonTitleColorStateKey};

bool storePair(ui::Button& button, PairKeys keys, const std::optional<std::string>& keyPath, unsigned state) {
    if (!keyPath || !BindingStore::hasText(*keyPath)) return false;
    BindingStore::set(&button, ownerOf(button), keys.keyPath, *keyPath);
    BindingStore::set(&button, ownerOf(button), keys.state, static_cast<std::uint64_t>(state));
    return true;
}

std::optional<std::pair<std::string, unsigned>> readPair(const ui::Button& button, PairKeys keys) {
    auto keyPath = BindingStore::text(&button, keys.keyPath);
    const auto state = BindingStore::number(&button, keys.state);
    if (!keyPath || !state) return std::nullopt;
    return std::pair{std::move(*keyPath), static_cast<unsigned>(*state)};
}

void removePair(ui::Button& button, PairKeys keys) {
    BindingStore::remove(&button, keys.keyPath);
    BindingStore::remove(&button, keys.state);
}

std::shared_ptr<const ui::Image> templateOf(const std::shared_ptr<const ui::Image>& image) {
    return image ? image->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate) : nullptr;
}

// --- Re-applications by class -------------------------------------------------------------------

void reapplyView(ui::View& view) {
    onMainQueue([held = strong(view)] {
        if (const auto keyPath = read(*held, kBackgroundViewKey)) held->setBackgroundColor(color(*keyPath));
        if (const auto keyPath = read(*held, kTintColorViewKey)) held->setTintColor(color(*keyPath));
        if (const auto key = read(*held, kRoundCornersKey)) ElementCustomization::setCornerRadius(*held, *key);
    });
}

void reapplyLabel(ui::Label& label) {
    onMainQueue([held = strong(label)] {
        if (const auto keyPath = read(*held, kLabelTextColorKey)) held->setTextColor(color(*keyPath));
        if (const auto keyPath = read(*held, kLabelFontKey)) applyFont(*held, *keyPath);
        if (const auto keyPath = read(*held, kLabelTextKey)) applyText(*held, *keyPath);
        if (const auto keyPath = read(*held, kLabelBackgroundColorKey)) held->setBackgroundColor(color(*keyPath));
    });
}

void reapplyButton(ui::Button& button) {
    onMainQueue([held = strong(button)] {
        auto& b = *held;
        if (const auto pair = readPair(b, kImagePair)) {
            auto resolved = image(pair->first);
            if (BindingStore::number(&b, kButtonImageTemplateKey)) resolved = templateOf(resolved);
            onMainQueue([held, image = std::move(resolved), state = pair->second] { held->setImage(image, state); });
        }
        if (const auto pair = readPair(b, kBackgroundImagePair)) {
            onMainQueue([held, image = image(pair->first), state = pair->second] {
                held->setBackgroundImage(image, state);
            });
        }
        if (const auto pair = readPair(b, kTitlePair)) {
            onMainQueue([held, text = localized(pair->first), state = pair->second] { held->setTitle(text, state); });
        }
        if (const auto pair = readPair(b, kTitleColorPair)) {
            onMainQueue([held, color = color(pair->first), state = pair->second] {
                held->setTitleColor(color, state);
            });
        }
        if (const auto keyPath = read(b, kButtonBackGroundColorKey)) b.setBackgroundColor(color(*keyPath));
    });
}

void reapplyImageView(ui::ImageView& view) {
    onMainQueue([held = strong(view)] {
        if (const auto keyPath = read(*held, kImageAssocKey); keyPath && !held->image()) {
            resources().UIImageBy(*keyPath, true, [held](bool success, std::shared_ptr<const ui::Image> image) {
                if (!success) return;
                onMainQueue([held, image] { held->setImage(image); });
            });
        }
        if (const auto keyPath = read(*held, kImageTintColorKey)) held->setTintColor(color(*keyPath));
    });
}

void reapplyAnnotation(maps::AnnotationView& view) {
    onMainQueue([held = strong(view)] {
        if (const auto keyPath = read(*held, kAnnotationImageKey)) held->setImage(image(*keyPath));
    });
}

void reapplyPin(maps::PinAnnotationView& view) {
    onMainQueue([held = strong(view)] {
        if (const auto keyPath = _pinTintColor(*held)) held->setPinTintColor(color(*keyPath));
    });
}

void reapplyTextField(ui::TextField& field) {
    onMainQueue([held = strong(field)] {
        if (const auto keyPath = read(*held, kTextfieldTextKey)) held->setText(localized(*keyPath));
        if (const auto keyPath = read(*held, kTextfieldTextColorKey)) held->setTextColor(color(*keyPath));
        applyPlaceholderSlot(*held);
        if (const auto keyPath = read(*held, kTextfieldTextFontKey)) held->setFont(font(*keyPath));
    });
}

void reapplyMaterial(ui::MaterialLikeTextField& field) {
    if (const auto keyPath = read(field, kMaterialPlaceHolderColorKey)) field.setPlaceholderColor(color(*keyPath));
    if (const auto keyPath = read(field, kMaterialBorderActiveColorKey)) field.setBorderActiveColor(color(*keyPath));
    if (const auto keyPath = read(field, kMaterialBorderInactiveColorKey)) {
        field.setBorderInactiveColor(color(*keyPath));
    }
}

void reapplyTextView(ui::TextView& view) {
    onMainQueue([held = strong(view)] {
        if (const auto keyPath = read(*held, kTextviewTextKey)) applyText(*held, *keyPath);
        if (const auto keyPath = read(*held, kTextviewTextColorKey)) held->setTextColor(color(*keyPath));
        if (const auto keyPath = read(*held, kTextviewTextFontKey)) held->setFont(font(*keyPath));
    });
}

void reapplySearchBar(ui::SearchBar& bar) {
    onMainQueue([held = strong(bar)] {
        if (const auto keyPath = read(*held, kSearchbarPlaceholderKey)) held->setPlaceholder(localized(*keyPath));
    });
}

void reapplyNavigationBar(ui::NavigationBar& bar) {
    onMainQueue([held = strong(bar)] {
        if (const auto keyPath = read(*held, kNavBarTintColorKey)) held->setBarTintColor(color(*keyPath));
    });
}

void reapplyTabBar(ui::TabBar& bar) {
    onMainQueue([held = strong(bar)] {
        if (const auto keyPath = read(*held, kTabBarBarTintColor)) held->setBarTintColor(color(*keyPath));
        if (const auto keyPath = read(*held, kUnselectedItemTintColorTabBar)) {
            held->setUnselectedItemTintColor(color(*keyPath));
        }
    });
}

void reapplyPageControl(ui::PageControl& control) {
    onMainQueue([held = strong(control)] {
        if (const auto keyPath = _pageIndicatorTintColor(*held)) held->setPageIndicatorTintColor(color(*keyPath));
        if (const auto keyPath = _currentPageIndicatorTintColor(*held)) {
            held->setCurrentPageIndicatorTintColor(color(*keyPath));
        }
    });
}

void reapplyProgressView(ui::ProgressView& view) {
    onMainQueue([held = strong(view)] {
        if (const auto keyPath = read(*held, kProgressViewTintColorKey)) held->setProgressTintColor(color(*keyPath));
    });
}

void reapplySegmentedControl(ui::SegmentedControl& control) {
    onMainQueue([held = strong(control)] {
        const auto keyPath = read(*held, kSegmentTitleTextAttributesKey);
        const auto state = BindingStore::number(held.get(), kSegmentTitleTextAttributesStateKey);
        if (!keyPath || !state) return;
        ui::TextAttributes attributes;
        attributes.font = font(*keyPath);
        held->setTitleTextAttributes(attributes, static_cast<unsigned>(*state));
    });
}

}  // namespace

// === Dispatch ==================================================================================

void updateThemes(ui::View& view) {
    if (auto* element = dynamic_cast<ThemeBoundElement*>(&view)) return element->reapplyThemes();
    if (auto* pin = dynamic_cast<maps::PinAnnotationView*>(&view)) return reapplyPin(*pin);
    if (auto* annotation = dynamic_cast<maps::AnnotationView*>(&view)) return reapplyAnnotation(*annotation);
    if (auto* material = dynamic_cast<ui::MaterialLikeTextField*>(&view)) return reapplyMaterial(*material);
    if (auto* field = dynamic_cast<ui::TextField*>(&view)) return reapplyTextField(*field);
    if (auto* textView = dynamic_cast<ui::TextView*>(&view)) return reapplyTextView(*textView);
    if (auto* searchBar = dynamic_cast<ui::SearchBar*>(&view)) return reapplySearchBar(*searchBar);
    if (auto* label = dynamic_cast<ui::Label*>(&view)) return reapplyLabel(*label);
    if (auto* button = dynamic_cast<ui::Button*>(&view)) return reapplyButton(*button);
    if (auto* imageView = dynamic_cast<ui::ImageView*>(&view)) return reapplyImageView(*imageView);
    if (auto* navigationBar = dynamic_cast<ui::NavigationBar*>(&view)) return reapplyNavigationBar(*navigationBar);
    if (auto* tabBar = dynamic_cast<ui::TabBar*>(&view)) return reapplyTabBar(*tabBar);
    if (auto* pageControl = dynamic_cast<ui::PageControl*>(&view)) return reapplyPageControl(*pageControl);
    if (auto* progress = dynamic_cast<ui::ProgressView*>(&view)) return reapplyProgressView(*progress);
    if (auto* segmented = dynamic_cast<ui::SegmentedControl*>(&view)) return reapplySegmentedControl(*segmented);
    reapplyView(view);
}

void updateLanguage(ui::View& view) {
    auto* label = dynamic_cast<ui::Label*>(&view);
    if (label == nullptr) {
        std::cout << "Language updated!!!!!!" << std::endl;
        return;
    }
    if (const auto keyPath = read(*label, kLabelTextKey)) applyText(*label, *keyPath);
    const auto pattern = read(*label, kLabelTextPredicate);
    const auto keyPaths = BindingStore::texts(label, kLabelTextKeys);
    if (pattern && keyPaths) assignAssembled(*label, assemble(*pattern, *keyPaths));
}

void updateThemes(ui::Layer& layer) {
    onMainQueue([held = strong(layer)] {
        if (const auto keyPath = read(*held, kLayerBorderColorKey)) held->setBorderColor(color(*keyPath));
    });
}

void updateThemes(ui::ViewController& controller) {
    onMainQueue([held = strong(controller)] {
        if (const auto keyPath = _title(*held)) held->setTitle(localized(*keyPath));
    });
}

void updateThemes(ui::BarButtonItem& item) {
    if (const auto keyPath = read(item, kBarButtonTintColorKey)) item.setTintColor(color(*keyPath));
}

void updateThemes(ui::TabBarItem& item) {
    const auto owner = item.lifetime();
    onMainQueue([owner, item = &item] {
        if (owner.expired()) return;
        if (const auto keyPath = read(*item, kSetImageKey)) item->setImage(image(*keyPath));
        if (const auto keyPath = read(*item, kSelectedImageKey)) item->setSelectedImage(image(*keyPath));
    });
}

// === Views, layers, view controllers ===========================================================

void setT_backgroundColor(ui::View& view, std::optional<std::string> keyPath) {
    if (bindSlot(view, kBackgroundViewKey, keyPath)) view.setBackgroundColor(color(*keyPath));
}

std::optional<std::string> t_backgroundColor(const ui::View& view) { return read(view, kBackgroundViewKey); }

void set_tintColor(ui::View& view, std::optional<std::string> keyPath) {
    if (auto* button = dynamic_cast<ui::Button*>(&view)) {
        if (!bindSlot(*button, kButtonTintColorKey, keyPath)) return;
        if (button->imageView().image()) {
            button->setImage(templateOf(button->imageView().image()), button->state());
        }
        button->setTintColor(color(*keyPath));
        return;
    }
    if (auto* imageView = dynamic_cast<ui::ImageView*>(&view)) {
        if (!bindSlot(*imageView, kImageViewTintColorKey, keyPath)) return;
        if (imageView->image()) imageView->setImage(templateOf(imageView->image()));
        imageView->setTintColor(color(*keyPath));
        return;
    }
    if (bindSlot(view, kTintColorViewKey, keyPath)) view.setTintColor(color(*keyPath));
}

std::optional<std::string> _tintColor(const ui::View& view) {
    if (dynamic_cast<const ui::Button*>(&view)) return read(view, kButtonTintColorKey);
    if (dynamic_cast<const ui::ImageView*>(&view)) return read(view, kImageViewTintColorKey);
    return read(view, kTintColorViewKey);
}

void set_cornerRadius(ui::View& view, std::optional<std::string> elementKey) {
    if (bindSlot(view, kRoundCornersKey, elementKey)) ElementCustomization::setCornerRadius(view, *elementKey);
}

std::optional<std::string> _cornerRadius(const ui::View& view) { return read(view, kRoundCornersKey); }

void set_borderColor(ui::Layer& layer, std::optional<std::string> keyPath) {
    if (bindSlot(layer, kLayerBorderColorKey, keyPath)) layer.setBorderColor(color(*keyPath));
}

std::optional<std::string> _borderColor(const ui::Layer& layer) { return read(layer, kLayerBorderColorKey); }

void setT_backgroundColor(ui::Layer& layer, std::optional<std::string> keyPath) {
    if (bindSlot(layer, kBackgroundViewKey, keyPath)) layer.setBackgroundColor(color(*keyPath));
}

std::optional<std::string> t_backgroundColor(const ui::Layer& layer) { return read(layer, kBackgroundViewKey); }

void set_title(ui::ViewController& controller, std::optional<std::string> keyPath) {
    if (bindSlot(controller, kViewControllerTitleKey, keyPath)) controller.setTitle(localized(*keyPath));
}

std::optional<std::string> _title(const ui::ViewController& controller) {
    auto title = read(controller, kViewControllerTitleKey);
    // Without a title the controller has nothing to re-apply: stop hearing theme switches.
    if (!title) BindingStore::unregister(&controller, Update::themes);
    return title;
}

// === Labels and switches ========================================================================

void set_textColor(ui::Label& label, std::optional<std::string> keyPath) {
    if (bindSlot(label, kLabelTextColorKey, keyPath)) label.setTextColor(color(*keyPath));
}

std::optional<std::string> _textColor(const ui::Label& label) { return read(label, kLabelTextColorKey); }

void set_font(ui::Label& label, std::optional<std::string> keyPath) {
    if (bindSlot(label, kLabelFontKey, keyPath)) applyFont(label, *keyPath);
}

std::optional<std::string> _font(const ui::Label& label) { return read(label, kLabelFontKey); }

void set_text(ui::Label& label, std::optional<std::string> keyPath) {
    store(label, kLabelTextKey, keyPath);
    if (!keyPath || !BindingStore::hasText(*keyPath)) return;
    registerLanguage(label);
    applyText(label, *keyPath);
}

std::optional<std::string> _text(const ui::Label& label) { return read(label, kLabelTextKey); }

void setS_backgroundColor(ui::Label& label, std::optional<std::string> keyPath) {
    if (bindSlot(label, kLabelBackgroundColorKey, keyPath)) label.setBackgroundColor(color(*keyPath));
}

std::optional<std::string> s_backgroundColor(const ui::Label& label) { return read(label, kLabelBackgroundColorKey); }

void _setText(ui::Label& label, const std::string& pattern, std::vector<std::string> keyPaths) {
    if (!BindingStore::hasText(pattern)) return;
    BindingStore::set(&label, ownerOf(label), kLabelTextPredicate, pattern);
    BindingStore::set(&label, ownerOf(label), kLabelTextKeys, keyPaths);
    assignAssembled(label, assemble(pattern, std::move(keyPaths)));
    registerLanguage(label);
}

void set_onTintColor(ui::Switch& control, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(control, kOnTintColorKey, keyPath)) control.setOnTintColor(color(*keyPath));
}

// === Buttons, image views, annotations, bar button items =======================================

void _setTitle(ui::Button& button, const std::optional<std::string>& keyPath, unsigned state) {
    if (!storePair(button, kTitlePair, keyPath, state)) return;
    auto text = localized(*keyPath);
    registerThemes(button);
    if (isHtmlText(text)) {
        button.setAttributedTitle(attributedStringFromHtml(text, button.titleLabel().font()), state);
    } else {
        button.setTitle(std::move(text), state);
    }
}

void _setTitleColor(ui::Button& button, const std::optional<std::string>& keyPath, unsigned state) {
    if (!storePair(button, kTitleColorPair, keyPath, state)) return;
    const auto resolved = color(*keyPath);
    registerThemes(button);
    button.setTitleColor(resolved, state);
}

void _setImage(ui::Button& button, const std::optional<std::string>& keyPath, unsigned state) {
    if (!storePair(button, kImagePair, keyPath, state)) return;
    BindingStore::remove(&button, kButtonImageTemplateKey);
    auto resolved = image(*keyPath);
    if (!resolved) return;
    registerThemes(button);
    if (_tintColor(button)) resolved = templateOf(resolved);
    button.setImage(std::move(resolved), state);
}

void _setTemplateImage(ui::Button& button, const std::optional<std::string>& keyPath, unsigned state) {
    if (!storePair(button, kImagePair, keyPath, state)) return;
    BindingStore::set(&button, ownerOf(button), kButtonImageTemplateKey, std::uint64_t{1});
    auto resolved = image(*keyPath);
    if (!resolved) return;
    registerThemes(button);
    button.setImage(templateOf(resolved), state);
}

void _setBackgroundImage(ui::Button& button, const std::optional<std::string>& keyPath, unsigned state) {
    if (!storePair(button, kBackgroundImagePair, keyPath, state)) return;
    BindingStore::unregister(&button, Update::themes);
    auto resolved = image(*keyPath);
    registerThemes(button);
    button.setBackgroundImage(std::move(resolved), state);
}

void setS_backgroundColor(ui::Button& button, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(button, kButtonBackGroundColorKey, keyPath)) button.setBackgroundColor(color(*keyPath));
}

void resetLT(ui::Button& button) {
    removePair(button, kImagePair);
    BindingStore::remove(&button, kButtonImageTemplateKey);
    removePair(button, kBackgroundImagePair);
    removePair(button, kTitlePair);
    removePair(button, kTitleColorPair);
    BindingStore::unregister(&button, Update::themes);
    BindingStore::unregister(&button, Update::language);
}

void set_image(ui::ImageView& view, std::optional<std::string> keyPath) {
    store<ui::View>(view, kImageAssocKey, keyPath);
    if (!keyPath || !BindingStore::hasText(*keyPath)) return;
    // A theme picture still coming down (a first launch whose pictures are late) stands as the
    // error image until it arrives, then takes its place while the view keeps the same key.
    // What answers during the look-up itself is the picture set below.
    auto lookingUp = std::make_shared<std::atomic<bool>>(true);
    std::weak_ptr<ui::View> weak = view.weak_from_this();
    // The picture's name as asked for, for whoever judges what it shows against the language.
    RequestedImage requested{resources().stringBy(*keyPath), PlatformActiveUILanguageCode()};
    auto resolved = resources().UIImageBy(
        *keyPath, true, [lookingUp, weak, key = *keyPath, requested](bool success, std::shared_ptr<const ui::Image> arrived) {
            if (!success || !arrived) return;
            if (*lookingUp && dispatch::MainQueue::shared().isMainThread()) return;
            onMainQueue([weak, key, requested, arrived = std::move(arrived)] {
                const auto held = std::static_pointer_cast<ui::ImageView>(weak.lock());
                if (!held || read(*held, kImageAssocKey) != key) return;
                held->setImage(read(*held, kImageTintColorKey) ? templateOf(arrived) : arrived);
                setRequestedImage(*held, requested);
            });
        });
    *lookingUp = false;
    if (!resolved) return;
    registerThemes(view);
    view.setImage(std::move(resolved));
    setRequestedImage(view, requested);
}

void setS_tintColor(ui::ImageView& view, std::optional<std::string> keyPath) {
    if (!bindSlot<ui::View>(view, kImageTintColorKey, keyPath)) return;
    if (view.image()) view.setImage(templateOf(view.image()));
    view.setTintColor(color(*keyPath));
}

void set_image(maps::AnnotationView& view, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(view, kAnnotationImageKey, keyPath)) view.setImage(image(*keyPath));
}

void set_pinTintColor(maps::PinAnnotationView& view, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(view, kPinTintColorKey, keyPath)) view.setPinTintColor(color(*keyPath));
}

std::optional<std::string> _pinTintColor(const maps::PinAnnotationView& view) {
    auto keyPath = read(view, kPinTintColorKey);
    if (!keyPath) BindingStore::unregister(&view, Update::themes);
    return keyPath;
}

void set_tintColor(ui::BarButtonItem& item, std::optional<std::string> keyPath) {
    if (bindSlot(item, kBarButtonTintColorKey, keyPath)) item.setTintColor(color(*keyPath));
}

// === Text inputs ==================================================================================

void set_textColor(ui::TextField& field, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(field, kTextfieldTextColorKey, keyPath)) field.setTextColor(color(*keyPath));
}

void set_placeholder(ui::TextField& field, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(field, kTextfieldPlaceholderKey, keyPath)) field.setPlaceholder(localized(*keyPath));
}

void set_compositePlaceholder(ui::TextField& field, std::optional<CompositePlaceholder> placeholder) {
    if (!placeholder) {
        BindingStore::remove(&field, kTextfieldPlaceholderKey);
        return;
    }
    BindingStore::set(&field, ownerOf(field), kTextfieldPlaceholderKey, *placeholder);
    if (!placeholder->localizableText || !BindingStore::hasText(*placeholder->localizableText)) return;
    registerThemes(field);
    field.setPlaceholder(localized(*placeholder->localizableText) + placeholder->fixedText.value_or(""));
}

void set_font(ui::TextField& field, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(field, kTextfieldTextFontKey, keyPath)) field.setFont(font(*keyPath));
}

void set_text(ui::TextField& field, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(field, kTextfieldTextKey, keyPath)) field.setText(localized(*keyPath));
}

void set_placeholderColor(ui::MaterialLikeTextField& field, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(field, kMaterialPlaceHolderColorKey, keyPath)) field.setPlaceholderColor(color(*keyPath));
}

void set_borderActiveColor(ui::MaterialLikeTextField& field, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(field, kMaterialBorderActiveColorKey, keyPath)) field.setBorderActiveColor(color(*keyPath));
}

void set_borderInactiveColor(ui::MaterialLikeTextField& field, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(field, kMaterialBorderInactiveColorKey, keyPath)) {
        field.setBorderInactiveColor(color(*keyPath));
    }
}

void set_text(ui::TextView& view, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(view, kTextviewTextKey, keyPath)) applyText(view, *keyPath);
}

void set_textColor(ui::TextView& view, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(view, kTextviewTextColorKey, keyPath)) view.setTextColor(color(*keyPath));
}

void set_font(ui::TextView& view, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(view, kTextviewTextFontKey, keyPath)) view.setFont(font(*keyPath));
}

void set_placeholder(ui::SearchBar& bar, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(bar, kSearchbarPlaceholderKey, keyPath)) bar.setPlaceholder(localized(*keyPath));
}

// === Bars ===========================================================================================

void set_barTintColor(ui::NavigationBar& bar, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(bar, kNavBarTintColorKey, keyPath)) bar.setBarTintColor(color(*keyPath));
}

void set_barTintColor(ui::TabBar& bar, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(bar, kTabBarBarTintColor, keyPath)) bar.setBarTintColor(color(*keyPath));
}

void set_unselectedItemTintColor(ui::TabBar& bar, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(bar, kUnselectedItemTintColorTabBar, keyPath)) bar.setUnselectedItemTintColor(color(*keyPath));
}

void set_image(ui::TabBarItem& item, std::optional<std::string> keyPath) {
    if (bindSlot(item, kSetImageKey, keyPath)) item.setImage(image(*keyPath));
}

void set_selectedImage(ui::TabBarItem& item, std::optional<std::string> keyPath) {
    if (bindSlot(item, kSelectedImageKey, keyPath)) item.setSelectedImage(image(*keyPath));
}

// === Controls =======================================================================================

void set_pageIndicatorTintColor(ui::PageControl& control, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(control, kPageIndicatorTintColorKey, keyPath)) control.setPageIndicatorTintColor(color(*keyPath));
}

void set_currentPageIndicatorTintColor(ui::PageControl& control, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(control, kCurrentPageIndicatorTintColorKey, keyPath)) {
        control.setCurrentPageIndicatorTintColor(color(*keyPath));
    }
}

std::optional<std::string> _pageIndicatorTintColor(const ui::PageControl& control) {
    auto keyPath = read(control, kPageIndicatorTintColorKey);
    if (!keyPath) BindingStore::unregister(&control, Update::themes);
    return keyPath;
}

std::optional<std::string> _currentPageIndicatorTintColor(const ui::PageControl& control) {
    auto keyPath = read(control, kCurrentPageIndicatorTintColorKey);
    if (!keyPath) BindingStore::unregister(&control, Update::themes);
    return keyPath;
}

void set_progressTintColor(ui::ProgressView& view, std::optional<std::string> keyPath) {
    if (bindSlot<ui::View>(view, kProgressViewTintColorKey, keyPath)) view.setProgressTintColor(color(*keyPath));
}

void set_titleFont(ui::SegmentedControl& control, std::optional<std::string> keyPath, unsigned state) {
    if (!keyPath) {
        BindingStore::remove(&control, kSegmentTitleTextAttributesKey);
        BindingStore::remove(&control, kSegmentTitleTextAttributesStateKey);
        return;
    }
    BindingStore::set(&control, ownerOf(control), kSegmentTitleTextAttributesStateKey, static_cast<std::uint64_t>(state));
    if (!bindSlot<ui::View>(control, kSegmentTitleTextAttributesKey, keyPath)) return;
    ui::TextAttributes attributes;
    attributes.font = font(*keyPath);
    control.setTitleTextAttributes(attributes, state);
}

bool bindElementSlot(ui::View& view, std::string_view key, const std::optional<std::string>& keyPath) {
    return bindSlot(view, key, keyPath);
}

std::size_t boundObjectCount() { return BindingStore::objectCount(); }

}  // namespace kartova::ThemeBindings

namespace kartova {

namespace {
constexpr std::string_view kRequestedImage = "requestedImage";
}  // namespace

void setRequestedImage(const ui::ImageView& view, const RequestedImage& requested) {
    BindingStore::set(&view, view.weak_from_this(), kRequestedImage,
                      std::vector<std::string>{requested.name, requested.language});
}

std::optional<RequestedImage> requestedImageOf(const ui::ImageView& view) {
    const auto pieces = BindingStore::texts(&view, kRequestedImage);
    if (!pieces || pieces->size() != 2) return std::nullopt;
    return RequestedImage{(*pieces)[0], (*pieces)[1]};
}

}  // namespace kartova
