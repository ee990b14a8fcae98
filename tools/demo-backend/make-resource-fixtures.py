#!/usr/bin/env python3
"""Writes the Brenmoor theme, language and remote resource fixtures the demo backend serves.

Run from the repository root: tools/demo-backend/make-resource-fixtures.py [out folder]
(default: the fixtures' files folder; scripts/check-resource-fixtures writes into a copy of it and
compares).
Key paths come from the key catalogues in src/kartova/keys; values follow each key's kind
(colour, font, image, shadow style, element dictionary or text). The images are drawn by
tools/assets/theme_images.py (the promotion banner, with its texts, by tools/assets/make-banner-images
of a build), the drawable is a one-page PDF written here, and the remote font a link to a DejaVu font the
system installs (fonts-dejavu-core), so nothing is downloaded.
"""
import json
import os
import shutil
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
KEYS = os.path.join(ROOT, "src", "kartova", "keys")
OUT = os.path.join(ROOT, "tools", "demo-backend", "fixtures", "files")
FONT_SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def key_paths(prefix):
    paths = []
    for name in sorted(os.listdir(KEYS)):
        if not (name.startswith(prefix) and name.endswith(".hpp")):
            continue
        with open(os.path.join(KEYS, name), encoding="utf-8") as f:
            # A key may hold an empty segment ("Shelf..Categories.FiltersNames.BrandsCatName").
            for match in re.finditer(r'"([A-Za-z0-9_]+(?:\.\.?[A-Za-z0-9_]+)+)"', f.read()):
                paths.append(match.group(1))
    return sorted(set(paths))


def put(tree, path, value):
    parts = path.split(".")
    node = tree
    for part in parts[:-1]:
        child = node.get(part)
        if not isinstance(child, dict):
            child = {}
            node[part] = child
        node = child
    if not isinstance(node.get(parts[-1]), dict):
        node[parts[-1]] = value


# --- Theme ----------------------------------------------------------------------------------

PALETTE = {
    "Brand": "#0b6e4f", "BrandDark": "#08513a", "Accent": "#f4a300", "Background": "#ffffff",
    "Surface": "#f5f7f6", "Text": "#1d2521", "TextMuted": "#6b7772", "Line": "#dde3e0",
    "Error": "#c8102e", "OnBrand": "#ffffff", "Overlay": "#1d252199",
}
FONTS = {"Title": "BrenmoorSans|20", "Heading": "BrenmoorSans|17", "Body": "DejaVu Sans|15",
         "Small": "DejaVu Sans|12", "Price": "BrenmoorSans|22"}
PROMOTION_DOTS = {"1": "$Colors.Error", "2": "$Colors.Accent", "3": "$Colors.Brand", "4": "$Colors.BrandDark",
                  "5": "$Colors.Accent", "6": "$Colors.TextMuted", "7": "$Colors.Brand", "8": "$Colors.Error",
                  "9": "$Colors.Accent", "10": "$Colors.Error"}
# The theme's pictures are drawn from their vector shapes in tools/assets.
sys.path.insert(0, os.path.join(ROOT, "tools", "assets"))
import theme_images  # noqa: E402

# Pictures kept as files in the fixtures rather than drawn here (the registration page's store).
KEPT_IMAGES = ["storePickup"]
IMAGES = sorted(list(theme_images.PICTURES) + KEPT_IMAGES)


def colour_for(name):
    lower = name.lower()
    if "statusbar" in lower:
        return "light"
    if "error" in lower or "delete" in lower or "alert" in lower:
        return "$Colors.Error"
    if "border" in lower or "line" in lower or "separator" in lower:
        return "$Colors.Line"
    if "background" in lower:
        if "button" in lower or "selected" in lower or "active" in lower or "navigation" in lower:
            return "$Colors.Brand"
        return "$Colors.Background"
    if "text" in lower or "title" in lower or "label" in lower:
        if "button" in lower:
            return "$Colors.OnBrand"
        if "sub" in lower or "placeholder" in lower or "hint" in lower:
            return "$Colors.TextMuted"
        return "$Colors.Text"
    if "shadow" in lower:
        return "#00000033"
    return "$Colors.Brand"


def font_for(name):
    lower = name.lower()
    if "price" in lower:
        return "$Fonts.Price"
    if "title" in lower or "header" in lower:
        return "$Fonts.Title" if "navigation" in lower or "center" in lower else "$Fonts.Heading"
    if "small" in lower or "sub" in lower or "bottom" in lower or "hint" in lower:
        return "$Fonts.Small"
    return "$Fonts.Body"


def image_for(name):
    lower = name.lower()
    for word, image in (("kartova", "kartova"), ("logo", "logo"), ("placeholder", "placeholder"), ("location", "location"),
                        ("store", "location"), ("cart", "cart"), ("basket", "cart"), ("rating", "star"),
                        ("reaction", "star"), ("favorite", "heart"), ("search", "search"),
                        ("close", "close"), ("card", "card")):
        if word in lower:
            return image
    return "star"


def element_for(name):
    lower = name.lower()
    entry = {"font": font_for(name)}
    if "button" in lower:
        entry.update({"backgroundColor": "$Colors.Brand", "titleColor": "$Colors.OnBrand", "cornerRadius": "8"})
    elif "field" in lower:
        entry.update({"textColor": "$Colors.Text", "backgroundColor": "$Colors.Surface", "cornerRadius": "6",
                      "activeBorderColor": "$Colors.Brand", "inactiveBorderColor": "$Colors.Line",
                      "placeholderColor": "$Colors.TextMuted", "errorColor": "$Colors.Error",
                      "placeholderFont": "$Fonts.Small", "errorFont": "$Fonts.Small"})
    else:
        entry.update({"textColor": "$Colors.Text"})
    entry["Shadow"] = {"Color": "", "Opacity": "0.15", "OffsetX": "0", "OffsetY": "2", "Radius": "4"}
    return entry


CARD_BRANDS = {"visa", "mastercard", "isracard", "diners", "amex"}


def theme_value(path):
    name = path.split(".")[-1]
    lower = name.lower()
    if lower in ("shadowtype", "shadowstyle") or (lower.endswith("shadowcolor") and "navigationbar" in path.lower()):
        return "lightBottom"
    if lower in CARD_BRANDS:
        return "cardFace"
    if "font" in lower:
        return font_for(name)
    if "image" in lower or "icon" in lower:
        return image_for(name)
    if "keyboard" in lower:
        return "light"
    if "color" in lower or "background" in lower:
        return colour_for(name)
    if "radius" in lower:
        return "8"
    return element_for(name)


# Looks a name-derived value gets wrong: the walk-through's continue bar is a filled brand bar.
THEME_WRITTEN = {
    # The registration's tick boxes are pictures, not elements.
    "Login.WalkThroughScreen.RegistrationCombined.UncheckedBox": "checkBoxOff",
    "Login.WalkThroughScreen.RegistrationCombined.CheckedBox": "checkBoxOn",
    # The check box tints its image: an empty outline, and the square with its tick cut out.
    "MultiPurchase.CheckBox.EmptyImage": "checkBoxOff",
    "MultiPurchase.CheckBox.FilledImage": "checkBoxTicked",
    "MultiPurchase.CheckBox.EmptyImageColor": "$Colors.TextMuted",
    "MultiPurchase.CheckBox.FilledImageColor": "$Colors.Brand",
    # The store map: its pins, the group's count in white on the group's pin, the icons of the
    # description's address and phone rows and of the nearest store.
    "AppleMapsWithShops.AnnotationRegularImage": "storePin",
    "AppleMapsWithShops.AnnotationActiveImage": "storePinActive",
    "AppleMapsWithShops.AnnotationClusterImage": "storeCluster",
    "AppleMapsWithShops.AnnotationClusterTextColor": "$Colors.OnBrand",
    "AppleMapsWithShops.NearestShopButtonImage": "storeNearest",
    "AppleMapsWithShops.DescriptionView.DirectionImage": "location",
    "AppleMapsWithShops.DescriptionView.DirectionImageColor": "$Colors.Brand",
    "AppleMapsWithShops.DescriptionView.CallImage": "phone",
    "AppleMapsWithShops.DescriptionView.CallImageColor": "$Colors.Brand",
    "AppleMapsWithShops.ListView.SearchTextTint": "$Colors.Brand",
    "AppleMapsWithShops.ListView.DistanceTextColor": "$Colors.TextMuted",
    "AppleMapsWithShops.ListView.DescriptionTextColor": "$Colors.TextMuted",
    "AppleMapsWithShops.ListView.NameTextFont": "$Fonts.Heading",
    # The order details: icons of the actions and of the progress steps; the strip's titles read
    # dark on the light backdrop, the active one in the brand's colour; the bar's track is a line.
    # An order's delivery row reads as body text under its section's heading.
    "OrderHistory.DeliveryCell.HeaderTextFont": "$Fonts.Body",
    "OrderHistory.HeaderCell.LoadItemsToCartImage": "cart|he",
    "OrderHistory.HeaderCell.EditOrderImage": "pencil",
    "OrderHistory.HeaderCell.CancelOrderImage": "cancel",
    "OrderHistory.HeaderCell.ReceiptOrderImage": "receipt",
    "OrderHistory.HeaderCell.ContactServiceImage": "phone",
    "OrderHistory.HeaderCell.ContactServiceByChatImage": "envelope",
    "OrderHistory.HeaderCell.Images.orderReceived": "check",
    "OrderHistory.HeaderCell.Images.orderPacked": "box",
    "OrderHistory.HeaderCell.Images.orderShipped": "truck|he",
    "OrderHistory.HeaderCell.Images.orderWaitingAtStore": "location",
    "OrderHistory.HeaderCell.Images.orderDelivered": "house",
    "OrderHistory.HeaderCell.Images.cancelOrder": "cancel",
    "OrderHistory.NavigationBar.BackButtonImage": "close",
    "OrderHistory.HeaderCell.ButtonBottomTextColor": "$Colors.Text",
    "OrderHistory.HeaderCell.ButtonBottomActiveTextColor": "$Colors.Brand",
    "OrderHistory.BottomView.BackgroundShapeColor": "$Colors.Line",
    "OrderHistory.BottomView.SelectedBackgoundColor": "$Colors.Accent",
    # The profile's order card shows its steps as the order details do.
    "Profile.BottomCardViews.OrderCell.ProgressBarEmptyColor": "$Colors.Line",
    "Profile.BottomCardViews.OrderCell.ProgressBarFilledColor": "$Colors.Accent",
    # The order cards' bars: the same track and progress colours as the details' bar.
    "Shelf.BasketView.CartPickerView.OrderStatusBackgroundShapeColor": "$Colors.Line",
    "Shelf.BasketView.CartPickerView.OrderStatusSelectedBackgoundColor": "$Colors.Accent",
    "OrderHistory.HeaderCell.TopBackgroundColor": "$Colors.Surface",
    "OrderHistory.ActionConfirmationView.BackgroundColor": "$Colors.Surface",
    "OrderHistory.ActionConfirmationView.DelimiterColor": "$Colors.Line",
    "OrderHistory.UseWhiteBackgroundForOrderDetails": "false",
    # The details are presented over the profile (over the full screen), which stays beneath.
    "OrderHistory.ModalPresentationStyle": "5",
    # The promotion pop-up's pill carries a basket, not a star.
    "Notifications.PromoNotifications.PromoDefaultNotification.ButtonViewIconImage": "basket",
    # The replace banner points from the basket product to its rival.
    "Notifications.PromoNotifications.ArrowImage": "arrow",
    # Onboarding: skip reads in the brand's colour under the button, the other dots are light.
    "Onboarding.SkipButtonTextColor": "$Colors.Brand",
    "Onboarding.PageControlPageIndicatorTintColor": "$Colors.Line",
    "Onboarding.BottomButtonTextFont": "$Fonts.Heading",
    # The sign-in's back arrow: it points right as drawn, and the sign-in bar turns it left to
    # right. The profile's trailing button wears the same picture.
    "Profile.BackButtonImage": "backArrow",
    # The empty carousel's caption under its add tile is a heading on the carousel's white ground,
    # as the hint under it: a strip of its own, as wide as the screen and only as tall as its
    # line, would read as a bar cut off from the tile it names.
    "Profile.PlusButtonBottomLabel": {"font": "$Fonts.Heading", "textColor": "$Colors.Text"},
    "Profile.PlusButtonBottomSubLabelTextColor": "$Colors.TextMuted",
    # The address card's map pin is the location picture; its error reads light on the error colour.
    "Profile.BottomCardViews.AddressCard.AddressCardPinImage": "location",
    "Profile.BottomCardViews.AddressCard.ErrorLabelTextColor": "$Colors.OnBrand",
    # The scanner is a dark camera view: its caption and the messages on its dark blur read light.
    "Shelf.BarCodeView.BackgroundColor": "$Colors.Text",
    "Shelf.BarCodeView.CameraInitLabelTextColor": "$Colors.OnBrand",
    # The review card's "not now" reads in the brand's colour on the white card.
    "HomePage.RateTheAppPopup.ButtonTextColor": "$Colors.Brand",
    "Profile.BackButtonTextColor": "$Colors.Brand",
    # The membership popup's forgot-password link reads in the brand's colour on the popup.
    "MembershipPopup.ForgetPasswordButtonTextColor": "$Colors.Brand",
    # The time-slot card: a light backdrop for the truck over a brand band with the day and hours,
    # and an accent price badge with a small raised fraction.
    "Purchase.DeliveryTimeslot.TruckBackgroundColor": "$Colors.Surface",
    "Purchase.DeliveryTimeslot.DateTimeBackgroundColor": "$Colors.Brand",
    "Purchase.DeliveryTimeslot.DateTextColor": "$Colors.OnBrand",
    "Purchase.DeliveryTimeslot.DateTextFont": "$Fonts.Heading",
    "Purchase.DeliveryTimeslot.TimeTextColor": "$Colors.OnBrand",
    "Purchase.DeliveryTimeslot.InactiveView.TextColor": "$Colors.TextMuted",
    "Purchase.DeliveryTimeslot.InactiveView.TextFont": "$Fonts.Heading",
    "Purchase.DeliveryTimeslot.PriceTag.BackgroundColor": "$Colors.Accent",
    "Purchase.DeliveryTimeslot.PriceTag.TextColor": "$Colors.OnBrand",
    "Purchase.DeliveryTimeslot.PriceTag.CurrencyFont": "DejaVu Sans|11",
    "Purchase.DeliveryTimeslot.PriceTag.DigitsFont": "BrenmoorSans|17",
    "Purchase.DeliveryTimeslot.PriceTag.RightDigitsFont": "DejaVu Sans|9",
    "Purchase.DeliveryTimeslot.PriceTag.DescriptionFont": "DejaVu Sans|9",
    "Purchase.ExpiredTimeSlotViewController.FailureImage": "clock",
    # The finish card: a placed-order tick; the summary's accept bar in the brand's colour.
    "Purchase.FinishView.SuccessImage": "orderPlaced",
    "Purchase.BottomView.CompletedBackgroundColor": "$Colors.Brand",
    # The checkout's bottom bar ("Address", "Delivery", "Buy") is a brand button with a light
    # title in every state, darker while its popup is open, muted grey when nothing can be done.
    "Purchase.BottomView.BackgroundColorForNormalState": "$Colors.Brand",
    "Purchase.BottomView.BackgroundColorForFilledState": "$Colors.Brand",
    "Purchase.BottomView.BackgroundColorForPopupOpenState": "$Colors.BrandDark",
    "Purchase.BottomView.DisabledBackgroundColor": "$Colors.TextMuted",
    "Purchase.BottomView.DisabledTextColor": "$Colors.OnBrand",
    "Purchase.BottomView.TopLabelTextColor": "$Colors.OnBrand",
    # The home page's "Go shopping" bar: muted grey while the catalogue loads (the brand's
    # progress fills it), then a brand button, its title light on both.
    "HomePage.GoShoppingViewBackgroundColor": "$Colors.Brand",
    "HomePage.GoShoppingViewDisabledBackgroundColor": "$Colors.TextMuted",
    "HomePage.GoShoppingViewTitleTextColor": "$Colors.OnBrand",
    "Purchase.BottomView.CompletedTopLabelTextColor": "$Colors.OnBrand",
    "Purchase.BottomView.CompletedTopLabelTextFont": "$Fonts.Heading",
    # The delivery-method cards: a light card with the brand's icon and text, a white check circle.
    "Purchase.MethodPicker.InactiveBackgroundColor": "$Colors.Surface",
    "Purchase.MethodPicker.InactiveCheckMarkBackgoundColor": "$Colors.Background",
    "Purchase.MethodPicker.InactiveColor": "$Colors.Brand",
    "Purchase.MethodPicker.InactiveLabelTextFont": "$Fonts.Heading",
    "Purchase.MethodPicker.HomeImage": "basket",
    "Purchase.MethodPicker.PickImage": "location",
    "Purchase.MethodPicker.SelfScanImage": "cart|he",
    # The registration's password field shows the eye that shows or hides what is typed, as the
    # other password fields do (name-derived values would give a star).
    "Login.WalkThroughScreen.RegistrationAccount.PasswordSecureInputOnIcon": "eye",
    "Login.WalkThroughScreen.RegistrationAccount.PasswordSecureInputOffIcon": "eyeStruck",
    "Login.WalkThroughScreen.RegistrationAccount.PasswordSecureInputOnIconColor": "$Colors.Text",
    "Login.WalkThroughScreen.RegistrationAccount.PasswordSecureInputOffIconColor": "$Colors.Text",
    # The alternatives card: a brand-coloured stepper and the turn arrow as the replace mark
    # (name-derived values would give stars and a star colour).
    "Purchase.AlternativeProduct.AlternativeProductHeaderPlusButtonImage": "plus",
    "Purchase.AlternativeProduct.AlternativeProductHeaderMinusButtonImage": "minus",
    "Purchase.AlternativeProduct.AlternativeProductHeaderPlusButtonImageColor": "$Colors.Brand",
    "Purchase.AlternativeProduct.AlternativeProductHeaderMinusButtonImageColor": "$Colors.Brand",
    "Purchase.ProductCell.ReplaceImage": "exchange",
    # A checkout row's price per unit is the small muted line under the name, not a second total.
    "Purchase.ProductCell.PriceForItemLabelTextFont": "$Fonts.Small",
    "Purchase.ProductCell.PriceForItemLabelTextColor": "$Colors.TextMuted",
    # The checkout's header: its price card's links read in the brand's colour on the white card,
    # the data rows mark a missing detail with a chevron and a filled one with a check, and the
    # floating back button closes the checkout.
    "Purchase.OrderTopSummuryCell.DiscountButtonTextColor": "$Colors.Brand",
    "Purchase.OrderTopSummuryCell.SummuryLabelTextFont": "$Fonts.Heading",
    "OrderHistory.SummuryCell.SummuryLabelTextFont": "$Fonts.Heading",
    "OrderHistory.SummuryCell.SmallLabelsTextFont": "$Fonts.Small",
    "OrderHistory.SummuryCell.SmallLabelsTextColor": "$Colors.TextMuted",
    "OrderHistory.SummuryCell.SmallestLabelsTextFont": "DejaVu Sans|11",
    "OrderHistory.SummuryCell.SmallestLabelsTextColor": "$Colors.TextMuted",
    "OrderHistory.SummuryCell.ItemsTextFont": "$Fonts.Small",
    "Purchase.OrderTopSummuryCell.DiscountInfoLabelTextFont": "$Fonts.Small",
    "Purchase.OrderTopSummuryCell.DiscountInfoLabelTextColor": "$Colors.TextMuted",
    "Purchase.NavigationBar.NavigationControllerTintFont": "$Fonts.Heading",
    "Purchase.UserDataCells.IncompletedImage": "arrow",
    "Purchase.UserDataCells.CompletedImage": "check",
    # The registration's last page: done, and done but outside the delivery area.
    "Login.WalkThroughScreen.RegistrationFinalScreen.CheckmarkImage": "orderPlaced",
    "Login.WalkThroughScreen.RegistrationFinalScreen.NoDeliveryCheckmarkImage": "storePickup",
    "Login.WalkThroughScreen.RegistrationFinalScreen.TopLabelTextFont": "$Fonts.Heading",
    "Purchase.BackButtonImage": "cross",
    "Login.WalkThroughScreen.ContinueView.EnabledBackgroundColor": "$Colors.Brand",
    # Disabled, the bar turns muted grey: its white title still reads on it.
    "Login.WalkThroughScreen.ContinueView.DisabledBackgroundColor": "$Colors.TextMuted",
    "Login.WalkThroughScreen.ContinueButtonColor": "$Colors.OnBrand",
    # The basket carousel's round buttons: a light minus that opens into a bin, and a light plus.
    "Shelf.BasketView.CartPickerView.MinusButtonImage": "minus",
    "Shelf.BasketView.CartPickerView.DeleteImage": "trash",
    "Shelf.BasketView.CartPickerView.MinusImageTintColor": "$Colors.OnBrand",
    # The basket's top bar: a light bar with the cart drawn in the brand's colour.
    # The basket bar's cart fills the bar's 50-point box, so the count beside it stands at its
    # shoulder rather than a gap away from a square icon's margin.
    "Shelf.BasketView.EmptyBasketImage": "basketBarCart|he",
    # The open bar's basket-picker button, the same cart.
    "Shelf.BasketView.CartPickerButtonImage": "cart|he",
    "Shelf.BasketView.EmptyBasketImageColor": "$Colors.Brand",
    # The bar's own picture is a tab stretched along it, not the cart.
    "Shelf.BasketView.TopViewBasketImage": "basketTab",
    "Shelf.BasketView.TopViewBasketColorBackground": "$Colors.Surface",
    # The invitation's decline button: dark text on the light line colour.
    "Shelf.BasketView.PendingShareView.DeclineButtonTitleColor": "$Colors.Text",
    # The shelf's plus and minus beside the centred product, in the brand's colour; under the
    # price, its unit line small and muted.
    "Shelf.ShelfView.PlusButtonImage": "plus",
    # The sign beside a promoted product's price: an offer's seal, so it says what it marks.
    "Shelf.ShelfView.PromotionStarImage": "promoSeal",
    "Shelf.ShelfView.UnavailableProductImage": "unavailable",
    "Shelf.ShelfView.MinusButtonImage": "minus",
    "Shelf.ShelfView.ProductAveragePriceLabelTextFont": "$Fonts.Small",
    # The rating value sits inside the rating star's body, narrower than the 50-point star.
    "Shelf.BubblesView.RatingLabelTextFont": "DejaVu Sans|11",
    "Shelf.ShelfView.ProductAveragePriceLabelTextColor": "$Colors.TextMuted",
    # The regular price a promotion crosses out is greyed beside the price now asked, as the
    # other price views grey it, so the struck one reads as the old price.
    "Shelf.ShelfView.ProductAdditionalPriceLabelTextColor": "$Colors.TextMuted",
    # The multi-shelf button is a picture of shelves, not a filled block.
    "Shelf.ShelfView.MultiShelfButton": {"imageName": "shelves", "font": "$Fonts.Small"},
    # The loyalty price view: the club's badge is an element with a picture, the club price in the
    # brand's colour, the struck regular price muted and smaller.
    "Shelf.PriceViews.Loyalty.ImageView": {"imageName": "star", "tintColor": "$Colors.Accent"},
    "Shelf.PriceViews.Loyalty.LoyaltyPriceLabel.Price": {"font": "$Fonts.Price", "textColor": "$Colors.Brand"},
    "Shelf.PriceViews.Loyalty.OldPriceLabel.Price": {"font": "$Fonts.Body", "textColor": "$Colors.TextMuted"},
    # Each price reads in one colour: its cents and currency sign take the colour of the whole.
    "Shelf.PriceViews.Loyalty.LoyaltyPriceLabel.Currency": {"font": "$Fonts.Body", "textColor": "$Colors.Brand"},
    "Shelf.PriceViews.Loyalty.LoyaltyPriceLabel.FractionalPortion": {"font": "$Fonts.Body", "textColor": "$Colors.Brand"},
    "Shelf.PriceViews.Loyalty.OldPriceLabel.Currency": {"font": "$Fonts.Body", "textColor": "$Colors.TextMuted"},
    "Shelf.PriceViews.Loyalty.OldPriceLabel.FractionalPortion": {"font": "$Fonts.Body", "textColor": "$Colors.TextMuted"},
    "Shelf.PriceViews.Loyalty.DetailsLabel": {"font": "$Fonts.Small", "textColor": "$Colors.TextMuted"},
    # The walk-through's bar is white with the retailer's logo or a green title: its back arrow is
    # drawn in the profile's back colour (the brand green) and must show on the bar.
    "Login.WalkThroughScreen.RetailerImage": "logo",
    "Login.WalkThroughScreen.NavigationBarBackgroundColor": "$Colors.Background",
    "Login.WalkThroughScreen.NavigationTitleLabel": {"font": "$Fonts.Title", "textColor": "$Colors.Brand"},
    "SessionManager.Views.SessionExpired.Views.SessionExpired.ImageName": "logoLarge",
    "Login.SplashScreen.RetailerLogoPlaceHolderImage": "logoLarge",
    "SessionManager.Views.SessionExpired.Views.SessionExpired.DescriptionColor": "$Colors.TextMuted",
    # The shelf's bottom bar: a light search field with dark text, and colours (not pictures)
    # for the tints whose names mention an image.
    "Shelf.BottomBar.SearchFieldTintColor": "$Colors.Surface",
    "Shelf.BottomBar.ArrowDownImageTint": "$Colors.Brand",
    "Shelf.BottomBar.ScanImageColor": "$Colors.Brand",
    # The bottom bar's buttons, each with its own picture.
    "Shelf.BottomBar.BackButtonImage": "back",
    "Shelf.BottomBar.BackButtonImageWithText": "back",
    "Shelf.BottomBar.BackButtonWithoutText": "back",
    "Shelf.BottomBar.CatsButtonImage": "menu",
    "Shelf.BottomBar.CatsArrowButtonImage": "down",
    "Shelf.BottomBar.ArrowDownImage": "down",
    "Shelf.BottomBar.CloseDownImage": "down",
    "Shelf.BottomBar.StarButtonImage": "starLine",
    "Shelf.BottomBar.StarButtonFilledImage": "starFull",
    "Shelf.BottomBar.HomeButtonImage": "home",
    "Shelf.BottomBar.MicrophoneButtonImage": "microphone",
    "Shelf.BottomBar.MicrophoneButtonFilledImage": "microphone",
    "Shelf.BottomBar.FlashButtonImage": "flash",
    "Shelf.BottomBar.CameraButtonImage": "camera",
    "Shelf.BottomBar.CameraButtonFilledImage": "camera",
    "Shelf.BottomBar.BasketButtonImage": "basketIcon",
    "Shelf.BottomBar.LikeButtonImage": "heart",
    "Shelf.BottomBar.LikeButtonImageSelected": "heart",
    "Shelf.BottomBar.ScanImage": "barcode",
    # The shelf's round voice button: a light microphone on the brand's colour, on the accent
    # colour while it listens.
    "Shelf.ShelfView.VoiceButton": {"imageName": "voice",
                                    "Shadow": {"Color": "", "Opacity": "0.15", "OffsetX": "0", "OffsetY": "2",
                                               "Radius": "4"}},
    "Shelf.ShelfView.VoiceButtonFilled": {"imageName": "voiceListening",
                                          "Shadow": {"Color": "", "Opacity": "0.15", "OffsetX": "0", "OffsetY": "2",
                                                     "Radius": "4"}},
    # The category browser's filter cells: picked ones on a light brand tint with a brand border,
    # ones no product has any more muted on the surface colour; an arrow to the next level.
    "Shelf.Categories.Cells.Filter.ActiveBackgroundColor": "#e2f1eb",
    "Shelf.Categories.Cells.Filter.ActiveBorderColor": "$Colors.Brand",
    "Shelf.Categories.Cells.Filter.DisabledBackgroundColor": "$Colors.Surface",
    "Shelf.Categories.Cells.Filter.DisabledTitleTextColor": "#a9b2ae",
    "Shelf.Categories.Cells.Filter.ArrowImage": "arrow",
    "Shelf.Categories.Cells.Filter.ArrowImageTintColor": "$Colors.TextMuted",
    "Shelf.Categories.Cells.Filter.SubtitleTextFont": "$Fonts.Small",
    "Shelf.Categories.Cells.Filter.TitleTextFont": "$Fonts.Body",
    "Shelf.Categories.Cells.Leaf.TitleTextFont": "$Fonts.Body",
    "Shelf.Categories.Cells.Clear.CellImage": "clear",
    "Shelf.Categories.Cells.Clear.TitleTextColor": "$Colors.Brand",
    "Shelf.Categories.Cells.Clear.DisabledTitleTextColor": "#a9b2ae",
    "Shelf.Categories.Views.Scale.ClearButtonDisabledColor": "#a9b2ae",
    "Shelf.Categories.Cells.Category.SelectedCatNameTextColor": "$Colors.OnBrand",
    # The shelf's title sits between the shopper's corner and the logo, in a narrow middle: the
    # heading size keeps its own titles ("Search result") whole there; longer names scroll.
    "Shelf.NavigationBar.CenterTitleLabelTextFont": "$Fonts.Heading",
    # The basket: a light tray of white cards, a brand buy bar, muted bars when buying is not possible.
    "Shelf.BasketView.BasketBackGroundColor": "$Colors.Surface",
    "Shelf.BasketView.BuyButtonDisabledBackgroundColor": "$Colors.Line",
    "Shelf.BasketView.EmptyBasketBuyButtonBackgroundColor": "$Colors.TextMuted",
    "Shelf.BasketView.BuyButtonDisabledTextColor": "$Colors.Text",
    "Shelf.BasketView.BuyButtonFont": "$Fonts.Heading",
    "Shelf.BasketView.ProductCountLabelTextColor": "$Colors.OnBrand",
    "Shelf.BasketView.ProductCountLabelTextFont": "$Fonts.Title",
    "Shelf.BasketView.ReplaceUnavaliableProductInBasketImage": "close",
    "Shelf.BasketView.CartPickerView.EmptyBasketImage": "cart|he",
    "Shelf.BasketView.CartPickerView.EmptyBasketTextColor": "$Colors.TextMuted",
    # The drawer's actions: a filled brand add button that greys out when it cannot add.
    "Shelf.ProductInfoView.ActionsCell.AddProductButtonDisabled": {
        "font": "$Fonts.Body", "backgroundColor": "$Colors.Line", "titleColor": "$Colors.TextMuted", "cornerRadius": "8"},
    "Shelf.ProductInfoView.ActionsCell.AddBookmark": "heart",
    "Shelf.ProductInfoView.ActionsCell.AddedToBookmark": "heart",
    "Shelf.ProductInfoView.ActionsCell.BookmarkFilledColor": "$Colors.Error",
    "Shelf.ProductInfoView.ActionsCell.ShareButtonImage": "share",
    # The drawer's price row is one line high: the details under the price in the small font.
    "Shelf.ProductInfoView.ProductAveragePriceLabelTextFont": "$Fonts.Small",
    "Shelf.ProductInfoView.ProductAveragePriceLabelTextColor": "$Colors.TextMuted",
    "Shelf.ProductInfoView.CommentCell.PlaceholderColor": "$Colors.TextMuted",
    "Shelf.ProductInfoView.CommentCell.ErrorColor": "$Colors.Error",
    # The review card's star is shown 60 points large: the star drawn for that size.
    "HomePage.RateTheAppPopup.RateAppTopImage": "starLarge",
    # The orders tab without orders shows the large basket.
    "Profile.ProfileNoOrdersYetImage": "basket",
    # The rating faces: a filled face when chosen, a light one when not.
    "Shelf.ShelfView.RatingImages.Full": "starLarge",
    "Shelf.BubblesView.CommentImage": "starLarge",
    "Shelf.BubblesView.RatingBubbleImage": "starLarge",
    "Shelf.BubblesView.UserReactionImage": "starLarge",
    # The voice prompt shows the voice button's picture.
    "Shelf.VoicePermissionView.MicrophoneImage": "voice",
    # Its arrow closes the banner at the screen's foot: the chevron pointing down, as the
    # rich-content panel's minimise.
    "Shelf.VoicePermissionView.ArrowImage": "chevronDown",
    "Shelf.ShelfView.RatingImages.Empty1": "starEmpty",
    "Shelf.ShelfView.RatingImages.Empty2": "starEmpty",
    "Shelf.ShelfView.RatingImages.Empty3": "starEmpty",
    "Shelf.ShelfView.RatingImages.Empty4": "starEmpty",
    "Shelf.ShelfView.RatingImages.Empty5": "starEmpty",
    # The home page's video banners: a light mute toggle over the video.
    "HomePage.Cells.ContentPlayCell.IconColor": "$Colors.OnBrand",
    "HomePage.Cells.ContentPlayCell.VolumeOnIcon": "volumeOn",
    "HomePage.Cells.ContentPlayCell.VolumeOffIcon": "volumeOff",
    # The Velmstad leaflet's panel over its cover picture, and its close button in the brand's colours.
    "HomePage.Cells.FolderCell.TopLabelTextColor": "$Colors.OnBrand",
    "HomePage.Cells.FolderCell.MiddleLabelTextColor": "$Colors.OnBrand",
    "HomePage.Cells.FolderCell.BottomLabelTextColor": "$Colors.OnBrand",
    "HomePage.Cells.FolderCell.TopLabelTextFont": "$Fonts.Title",
    "HomePage.Cells.FolderCell.CloseButtonBackgroundColor": "$Colors.Brand",
    "HomePage.Cells.FolderCell.CloseButtonTextColor": "$Colors.OnBrand",
    # The phone number field's frame: muted at rest, the brand's colour while it edits.
    "Login.WalkThroughScreen.LoginPhone.NumberTextFieldBorderColor": "$Colors.TextMuted",
    "Login.WalkThroughScreen.LoginPhone.NumberTextFieldActiveBorderColor": "$Colors.Brand",
    # The sign-in options: the retailer's picture over the page and each way in with its own mark.
    "Login.WalkThroughScreen.LoginOptions.Image": "basket",
    # The e-mail and password page: the envelope drawn large over the form (the page shows it 90
    # to 150 points tall), its text buttons on the page's background.
    "Login.WalkThroughScreen.LoginAccount.Image": "letter",
    "Login.WalkThroughScreen.LoginAccount.ForgotPasswordButtonLabelTextColor": "$Colors.Brand",
    "Login.WalkThroughScreen.LoginAccount.InputViewActiveBorderColor": "$Colors.Brand",
    "Login.WalkThroughScreen.LoginOptions.FacebookImage": "facebook",
    "Login.WalkThroughScreen.LoginOptions.GoogleImage": "google",
    "Login.WalkThroughScreen.LoginOptions.EmailImage": "envelope",
    "Login.WalkThroughScreen.LoginOptions.SeparatorTextColor": "$Colors.TextMuted",
    # Pictures over a page's text: a basket to welcome, a letter for feedback (not the star that
    # names without a picture of their own fall back to).
    "Login.WalkThroughScreen.MessageForAnonymousUserScreen.WelcomeImage": "basket",
    "Login.WalkThroughScreen.LoginLicense.WelcomeImage": "basket",
    "HomePage.ReportFeedbackView.ReportImage": "letter",
    # The basket's row of round buttons: a new list and sharing, each with its own picture.
    "Shelf.BasketView.AddNewListOfProductsImage": "add",
    "Shelf.BasketView.ShareButtonImage": "share",
    # The share picker marks a chosen contact with a check (not the star of names without a
    # picture of their own).
    "ShareContact.CheckmarkImage": "check",
    # The e-mail error page shows its envelope large: the picture drawn for that size.
    "Login.WalkThroughScreen.LoginEmailError.EnvelopeImage": "letter",
    # The password-only page: a check mark before the address the e-mail page took.
    "Login.WalkThroughScreen.LoginAccountPlain.CheckmarkImage": "check",
    # Launch and first-run screens.
    "SplashBanner.BannerImage": "promotion|he",
    "SplashBanner.CloseImage": "close",
    "MandatoryUpdate.StoreImage": "basket",
    "MandatoryUpdate.ContinueButtonBackgroundColor": "$Colors.Brand",
    "MandatoryUpdate.ContinueButtonTextColor": "$Colors.OnBrand",
    "MandatoryUpdate.TitleFont": "$Fonts.Title",
    "MandatoryUpdate.DescriptionColor": "$Colors.TextMuted",
    "Shelf.WalkTrough.Hand.Image": "hand",
    # The rich content panel's top bar: grow and shrink arrows, voice and share.
    "Shelf.RichContent.MaximizeImage": "chevronUp",
    "Shelf.RichContent.MinimizeImage": "chevronDown",
    "Shelf.RichContent.MicrophoneButtonImage": "microphone",
    "Shelf.RichContent.ShareButtonImage": "share",
    "Shelf.RichContent.EmptyView.Image": "basket",
    # The bar and the panel's strips in a light brand tint: on the page's white the panel at
    # partial height had no edge and read as the shelf running on.
    "Shelf.RichContent.TopPanelBackgroundColor": "$Colors.BrandLight",
    # The 360-degree viewer: brand controls on a light bar, a turning mark for a product that
    # cannot be shown, and its texts in the error's colours.
    "Shelf.ProductPanoramicView.RotateLeftButtonImage": "stepLeft",
    "Shelf.ProductPanoramicView.RotateRightButtonImage": "stepRight",
    "Shelf.ProductPanoramicView.PlayButtonImage": "play",
    "Shelf.ProductPanoramicView.PauseButtonImage": "pause",
    "Shelf.ProductPanoramicView.ArrowDownImage": "chevronDown",
    "Shelf.ProductPanoramicView.ErrorImage": "turn",
    "Shelf.ProductPanoramicView.PanoramaIconImage": "turn",
    "Shelf.ProductPanoramicView.ErrorTitleColor": "$Colors.Text",
    "Shelf.ProductPanoramicView.ErrorSubtitleColor": "$Colors.TextMuted",
    "Shelf.ProductPanoramicView.ErrorTitleFont": "$Fonts.Title",
    "Shelf.ProductPanoramicView.ErrorSubtitleFont": "$Fonts.Body",
    "Shelf.ProductPanoramicView.ErrorActionFont": "$Fonts.Heading",
    "Shelf.ProductPanoramicView.ErrorActionFontColor": "$Colors.OnBrand",
    "Shelf.ProductPanoramicView.ErrorActionBackgroundColor": "$Colors.Brand",
    "Login.SelectPlatformScreen.BackgroundColor": "$Colors.Surface",
    "Login.SelectPlatformScreen.CellColorBackground": "$Colors.Background",
    # The address form: a tick for a field that passed, a cross for one that did not; the result
    # line reads in the brand's colour when the address is accepted.
    "MaterialDesignTextField.ValidImage": "check",
    "MaterialDesignTextField.InvalidImage": "cross",
    "AddressPopup.InfoTextSuccessColor": "$Colors.Brand",
    "AddressPopup.InfoTextNoDeliveryIcon": "unavailable",
    "AddressPopup.DefaultSwitchColor": "$Colors.Brand",
    "AddressPopup.DefaultLabelColor": "$Colors.Text",
    "AddressPopup.ZipFieldTextColor": "$Colors.TextMuted",
    "AddressPopup.AddressesAutocompleteBackgroundColor": "$Colors.Background",
    # The popup screen's buttons: a filled brand accept, an outlined cancel beside it.
    "PopupViewController.CancelButton": {"font": "$Fonts.Body", "backgroundColor": "$Colors.Surface",
                                         "titleColor": "$Colors.Brand", "cornerRadius": "8"},
}

# Entries added to a name-derived element dictionary.
ELEMENT_WRITTEN = {
    # The carousels' add button doubles in size over an empty carousel: its plus is its
    # background picture, stretched over the button and drawn for the doubled size.
    "Shelf.BasketView.CartPickerView.PlusButton": {"backgroundImage": "plusLarge", "tintColor": "$Colors.OnBrand"},
    # The password pages: the show/hide button an eye (struck out while the password shows), and
    # the forgot-password and resend ways plain brand-coloured text.
    # Their page, labels and show/hide button cast no shadow (a name-made shadow is black).
    "Login.WalkThroughScreen.LoginAccountPlain.PasswordSecureInput": {"imageName": "eye", "Shadow": {}},
    "Login.WalkThroughScreen.LoginAccountPlain.PasswordInsecureInput": {"imageName": "eyeStruck", "Shadow": {}},
    "Login.WalkThroughScreen.LoginNewPassword.PasswordSecureInput": {"imageName": "eye", "Shadow": {}},
    "Login.WalkThroughScreen.LoginNewPassword.PasswordInsecureInput": {"imageName": "eyeStruck", "Shadow": {}},
    "Login.WalkThroughScreen.LoginAccountPlain.View": {"Shadow": {}},
    "Login.WalkThroughScreen.LoginAccountPlain.EmailLabel": {"Shadow": {}},
    "Login.WalkThroughScreen.LoginForgotPassword.View": {"Shadow": {}},
    "Login.WalkThroughScreen.LoginForgotPassword.TopLabel": {"Shadow": {}},
    "Login.WalkThroughScreen.LoginForgotPassword.MiddleLable": {"Shadow": {}},
    "Login.WalkThroughScreen.LoginNewPassword.View": {"Shadow": {}},
    "Login.WalkThroughScreen.LoginNewPassword.DescriptionLabel": {"Shadow": {}},
    # The one-step sign-up: a heading over its line, fields and texts without shadows, and its two
    # consents tick boxes with their words beside them, not brand buttons.
    "Login.WalkThroughScreen.RegistrationCombined.TopLabel": {"font": "$Fonts.Heading", "Shadow": {}},
    "Login.WalkThroughScreen.RegistrationCombined.MiddleLabel": {"font": "$Fonts.Body", "Shadow": {}},
    "Login.WalkThroughScreen.RegistrationCombined.BottomLabel": {"Shadow": {}},
    "Login.WalkThroughScreen.RegistrationCombined.FirstNameTextField": {"Shadow": {}},
    "Login.WalkThroughScreen.RegistrationCombined.FamilyNameTextField": {"Shadow": {}},
    "Login.WalkThroughScreen.RegistrationCombined.PasswordTextField": {"Shadow": {}},
    "Login.WalkThroughScreen.RegistrationCombined.PassportIdTextField": {"Shadow": {}},
    "Login.WalkThroughScreen.RegistrationCombined.AgreementButtonLabel": {"backgroundColor": "", "titleColor": "$Colors.Text",
                                                                          "Shadow": {}},
    "Login.WalkThroughScreen.RegistrationCombined.MembershipButtonLabel": {"backgroundColor": "", "titleColor": "$Colors.Text",
                                                                           "Shadow": {}},
    "Login.WalkThroughScreen.LoginAccountPlain.ForgotPasswordButton": {"backgroundColor": "", "titleColor": "$Colors.Brand"},
    "Login.WalkThroughScreen.LoginNewPassword.ResendCodeButton": {"backgroundColor": "", "titleColor": "$Colors.Brand"},
}


# The profile's edit forms: the password eyes, a submit button that reads disabled until the
# form may be sent, an outlined cancel, the gender symbols of the edit-user popup and its
# sign-in buttons, and the shopper placeholders.
THEME_WRITTEN.update({
    "UserEditPopup.MaleGenderImage": "genderMale",
    "UserEditPopup.FemaleGenderImage": "genderFemale",
    "UserEditPopup.NotMentionedGenderImage": "genderNeutral",
    "UserEditPopup.MaleGenderColor": "$Colors.Brand",
    "UserEditPopup.FemaleGenderColor": "$Colors.Brand",
    "UserEditPopup.NotMentionedGenderColor": "$Colors.TextMuted",
    "UserEditPopup.FacebookSingInImage": "facebook",
    "UserEditPopup.GoogleSignInImage": "google",
    "Profile.ProfileEditViewController.GenderButtonActiveColor": "$Colors.Brand",
    "Profile.ProfileEditViewController.GenderButtonInactiveColor": "$Colors.TextMuted",
    "Profile.ProfileEditViewController.SeparatorBorderColor": "$Colors.Line",
    "Profile.ProfileEditViewController.ChangeAvatarContainerViewBackgroundColor": "$Colors.Brand",
    "Profile.ChangePassword.CancelButton": {"font": "$Fonts.Body", "backgroundColor": "$Colors.Surface",
                                            "titleColor": "$Colors.Brand", "cornerRadius": "8"},
    "Profile.ChangePassword.SubmitButtonDisabled": {"font": "$Fonts.Body", "backgroundColor": "$Colors.Line",
                                                    "titleColor": "$Colors.TextMuted", "cornerRadius": "8"},
})
ELEMENT_WRITTEN.update({
    "Profile.ChangePassword.OldPasswordSecureInput": {"imageName": "eye", "Shadow": {}},
    "Profile.ChangePassword.NewPasswordSecureInput": {"imageName": "eye", "Shadow": {}},
    "Profile.ChangePassword.ConfirmPasswordSecureInput": {"imageName": "eye", "Shadow": {}},
    "Profile.ChangePassword.OldPasswordInSecureInput": {"imageName": "eyeStruck", "Shadow": {}},
    "Profile.ChangePassword.NewPasswordInSecureInput": {"imageName": "eyeStruck", "Shadow": {}},
    "Profile.ChangePassword.ConfirmPasswordInSecureInput": {"imageName": "eyeStruck", "Shadow": {}},
    "Profile.ChangePassword.View": {"backgroundColor": "$Colors.Background", "Shadow": {}},
    "Profile.ChangePassword.TitleLabel": {"font": "$Fonts.Title", "Shadow": {}},
    "Profile.ProfileEditViewController.MaleGenderButton": {"backgroundColor": "", "titleColor": "$Colors.TextMuted",
                                                           "Shadow": {}},
    "Profile.ProfileEditViewController.FemaleGenderButton": {"backgroundColor": "", "titleColor": "$Colors.TextMuted",
                                                             "Shadow": {}},
    "Profile.ProfileEditViewController.ChangeAvatarButton": {"backgroundColor": "", "font": "$Fonts.Small", "Shadow": {}},
    "Profile.ProfileEditViewController.EmailLabel": {"Shadow": {}},
    "Profile.ProfileEditViewController.PhoneLabel": {"textColor": "$Colors.TextMuted", "Shadow": {}},
    "Profile.ProfileEditViewController.GenderTitleLabel": {"Shadow": {}},
    "Profile.ProfileEditViewController.GenderErrorLabel": {"textColor": "$Colors.Error", "font": "$Fonts.Small",
                                                           "Shadow": {}},
})


def brenmoor_theme():
    theme = {"Root": {"Colors": PALETTE, "Fonts": FONTS}}
    for path in key_paths("Theme"):
        value = THEME_WRITTEN.get(path, theme_value(path))
        if isinstance(value, dict):
            value.update(ELEMENT_WRITTEN.get(path, {}))
        put(theme, path, value)
    # A promotion's dot colour key is a prefix with the promotion kind appended, so the key
    # catalogue cannot list the kinds: one colour per kind here.
    put(theme, "Shelf.ProductInfoView.PromotionCell.DotColors", dict(PROMOTION_DOTS))
    for path, value in UNLISTED_THEME.items():
        put(theme, path, value)
    theme["Remote"] = {
        "ImageRemoteURL": "/Images/", "FontRemoteURL": "/Fonts/", "DrawableRemoteURL": "/Drawables/",
        "Images": {name: name + ".png" for name in IMAGES},
        "Fonts": {"brand": "BrenmoorSans-Bold.ttf"},
        "Drawable": {"storeMap": "store-map.pdf"},
    }
    theme["RetailerLogoImage"] = "logo"
    theme["MaleUserPlaceholderImage"] = "shopperMale"
    theme["FemaleUserPlaceholderImage"] = "shopperFemale"
    theme["LocationCellImage"] = "location"
    theme["DefaultPlaceholderImage"] = "placeholder"
    theme["StoreMapImage"] = "storeMap"
    return theme


def base_theme():
    # The base theme every platform loads after its own: neutral colours for anything the
    # platform's theme leaves out.
    return {"Root": {"Colors": {"Brand": "#3a5a78", "Background": "#ffffff", "Text": "#222222"},
                     "Fonts": {"Body": "DejaVu Sans|15"}},
            "Shared": {"BackgroundColor": "$Colors.Background", "TextColor": "$Colors.Text",
                       "TextFont": "$Fonts.Body", "TintColor": "$Colors.Brand"}}


# --- Languages ------------------------------------------------------------------------------

SUFFIXES = ("LabelText", "Label", "Title", "Text", "Button", "PlaceHolder", "Placeholder", "Message")


def english(path):
    name = path.split(".")[-1]
    for suffix in SUFFIXES:
        if name.endswith(suffix) and len(name) > len(suffix):
            name = name[: -len(suffix)]
            break
    # A button's text names what it does ("Continue"), never the button ("Continue button").
    if name.endswith("Button") and len(name) > len("Button"):
        name = name[: -len("Button")]
    words = re.sub(r"(?<=[a-z0-9])(?=[A-Z])", " ", name).split()
    text = " ".join(words).lower()
    return text[:1].upper() + text[1:]


HEBREW = {
    "add": "הוסף", "address": "כתובת", "all": "הכל", "amount": "כמות", "apply": "החל", "available": "זמין",
    "back": "חזרה", "basket": "סל", "buy": "קנה", "call": "התקשר", "cancel": "ביטול", "card": "כרטיס",
    "cart": "עגלה", "change": "שנה", "checkout": "לתשלום", "choose": "בחר", "city": "עיר", "close": "סגור",
    "code": "קוד", "comment": "תגובה", "comments": "תגובות", "confirm": "אישור", "continue": "המשך",
    "coupon": "קופון", "credit": "אשראי", "date": "תאריך", "delete": "מחק", "delivery": "משלוח",
    "details": "פרטים", "discount": "הנחה", "done": "סיום", "edit": "עריכה", "email": "דוא\"ל",
    "empty": "ריק", "error": "שגיאה", "expiration": "תוקף", "favorite": "מועדף", "favorites": "מועדפים",
    "filter": "סינון", "filters": "סינונים", "first": "פרטי", "free": "חינם", "from": "מ", "gender": "מין",
    "home": "בית", "invite": "הזמן", "language": "שפה", "last": "משפחה", "later": "מאוחר יותר",
    "list": "רשימה", "loading": "טוען", "login": "התחברות", "logout": "התנתקות", "max": "מקסימום",
    "message": "הודעה", "method": "שיטה", "more": "עוד", "my": "שלי", "name": "שם", "new": "חדש",
    "next": "הבא", "no": "לא", "notifications": "התראות", "now": "עכשיו", "number": "מספר", "of": "של",
    "ok": "אישור", "only": "בלבד", "order": "הזמנה", "orders": "הזמנות", "out": "אזל", "password": "סיסמה",
    "payment": "תשלום", "phone": "טלפון", "pickup": "איסוף", "please": "נא", "points": "נקודות",
    "price": "מחיר", "product": "מוצר", "products": "מוצרים", "profile": "פרופיל", "promotion": "מבצע",
    "quantity": "כמות", "rating": "דירוג", "register": "הרשמה", "remove": "הסר", "rename": "שנה שם",
    "retry": "נסה שוב", "save": "שמור", "search": "חיפוש", "select": "בחר", "send": "שלח",
    "settings": "הגדרות", "share": "שתף", "shop": "חנות", "sign": "כניסה", "start": "התחל", "stock": "מלאי",
    "store": "סניף", "stores": "סניפים", "street": "רחוב", "submit": "שלח", "summary": "סיכום",
    "time": "שעה", "title": "כותרת", "to": "אל", "total": "סה\"כ", "try": "נסה", "update": "עדכון",
    "user": "משתמש", "verify": "אמת", "voice": "קולי", "welcome": "ברוכים הבאים", "yes": "כן", "your": "שלך",
    "anonymous": "אנונימי", "apartment": "דירה", "floor": "קומה", "prices": "מחירים", "promo": "מבצע", "top": "למעלה",
}


PHRASES = {
    "out of stock": "אזל מהמלאי", "home delivery only": "משלוח עד הבית בלבד", "search place": "מה מחפשים היום?",
    "search place holder for voice": "מה תרצו לחפש? דברו עכשיו", "done": "סיום", "or": "או", "ok": "אישור",
    "cancel": "ביטול", "go shopping": "לקניות", "welcome": "ברוכים הבאים", "price expiration": "המחיר בתוקף עד",
    "max available": "כמות מקסימלית זמינה", "powered by": "מופעל על ידי", "checkout": "לתשלום", "total price": "סה\"כ לתשלום",
    # Hebrew puts the noun first: word by word these read backwards ("אשראי כרטיס").
    "credit card": "כרטיס אשראי", "digital ticket": "כרטיס דיגיטלי", "digital ticket info": "פרטי כרטיס דיגיטלי",
    "self scan": "סריקה עצמית", "smart shelf": "מדף חכם", "attach membership": "צירוף כרטיס מועדון",
    "maintenance mode": "בתחזוקה", "text view placeholder": "הערה להזמנה",
    "cant open camera alert titile": "אין גישה למצלמה", "cant open camera alert": "אפשרו גישה למצלמה בהגדרות",
    "cant open camera alert action": "הגדרות",
    "shipping method": "שיטת משלוח", "home delivery": "משלוח עד הבית",
}


def hebrew(path):
    phrase = english(path).lower()
    if phrase in PHRASES:
        return PHRASES[phrase]
    words = phrase.split()
    translated = [HEBREW[w] for w in words if w in HEBREW]
    return " ".join(translated) if translated else english(path)


# Texts a shopper reads as sentences, where a name-derived text would not look real.
WRITTEN = {
    # The count beside the number in the shelf's basket drawer bar.
    "SupportingViews.BasketView.ProductsCountPlural": ("products", "מוצרים"),
    "SupportingViews.BasketView.ProductsCountSingle": ("product", "מוצר"),
    # The basket name field's hint, and the line an order card shows in its place (an order
    # carries no basket name).
    "SupportingViews.BasketView.CartNameLabel": ("Your basket", "הסל שלך"),
    # The privacy notice under the checkout's loyalty card number; the link text is part of it.
    "MembershipPopup.WebUserInfoText": ("Your card number is used for this order only. Privacy policy",
                                        "מספר הכרטיס משמש להזמנה זו בלבד. מדיניות פרטיות"),
    "MembershipPopup.WebUserInfoLinkText": ("Privacy policy", "מדיניות פרטיות"),
    # The membership sign-in form.
    "MembershipPopup.RetailerTitle": ("Choose the club of your card", "בחרו את המועדון של הכרטיס"),
    "MembershipPopup.UserNamePlaceholder": ("User name", "שם משתמש"),
    "MembershipPopup.PasswordPlaceholder": ("Password", "סיסמה"),
    "MembershipPopup.ForgetPasswordButtonTitle": ("Forgot password?", "שכחת סיסמה?"),
    "MembershipPopup.AlreadyVerifiedLabel": ("This card is already verified. Tap to change its account",
                                             "הכרטיס כבר אומת. הקישו כדי לשנות את החשבון"),
    "MembershipPopup.AlreadyHaveAllCardsRetailerTitle": ("You have a card of every club", "יש לך כרטיס בכל מועדון"),
    "Profile.BottomCardViews.Membership.UnsavedDataAlertTitle": ("Leave without saving?", "לצאת בלי לשמור?"),
    "Profile.BottomCardViews.Membership.UnsavedDataAlertMessage": (
        "The club account you typed will not be saved.", "פרטי חשבון המועדון שהקלדת לא יישמרו."),
    "Profile.BottomCardViews.Membership.UnsavedDataAlertCloseAction": ("Leave", "יציאה"),
    "Profile.BottomCardViews.Membership.UnsavedDataAlertDontCloseAction": ("Keep editing", "המשך עריכה"),
    "Profile.BottomCardViews.Preferences.UnsavedDataAlertTitle": ("Leave without saving?", "לצאת בלי לשמור?"),
    "Profile.BottomCardViews.Preferences.UnsavedDataAlertMessage": (
        "The preferences you changed will not be saved.", "ההעדפות ששינית לא יישמרו."),
    "Profile.BottomCardViews.Preferences.UnsavedDataAlertCloseAction": ("Leave", "יציאה"),
    "Profile.BottomCardViews.Preferences.UnsavedDataAlertDontCloseAction": ("Keep editing", "המשך עריכה"),
    # The popup screen's buttons as the profile screen names them.
    "PopupViewContoller.AcceptButtonTitle": ("Save", "שמירה"),
    "PopupViewContoller.CancelButtonTitle": ("Cancel", "ביטול"),
    # The shared-basket banners on the shelf.
    "Notifications.CartUserNotifications.AcceptButtonText": ("Accept", "אישור"),
    "Notifications.CartUserNotifications.CancelButtonText": ("Decline", "דחייה"),
    "Notifications.CartUserNotifications.IsSharingCartWithYou": ("is sharing a basket with you", "משתף/ת איתך סל"),
    "Notifications.CartUserNotifications.UserDeclinedToShare": ("declined to share the basket", "סירב/ה לשתף את הסל"),
    "Notifications.CartUserNotifications.UnshareMessage": ("removed you from the basket", "הסיר/ה אותך מהסל"),
    "Notifications.CartUserNotifications.BackFromCheckout": ("is back in the basket", "חזר/ה לסל"),
    # Followed by the basket's quoted name, and whole without it.
    "Notifications.CartUserNotifications.EnteredCheckout": ("went to the checkout with the basket", "עבר/ה לתשלום על הסל"),
    "Notifications.CartUserNotifications.OrderedProductsFromBasket": ("ordered the products of", "הזמין/ה את המוצרים של"),
    "Notifications.CartUserNotifications.ChangedProductQuantity": ("changed the quantity of ", "שינה/תה את הכמות של "),
    "Notifications.CartUserNotifications.IncreasedNumberOfItems": ("added", "הוסיף/ה"),
    "Notifications.CartUserNotifications.DecreasedNumberOfItems": ("removed", "הוריד/ה"),
    "Notifications.CartUserNotifications.AddedPrefix": ("to ", "ל"),
    "Notifications.CartUserNotifications.RemovedPrefix": ("from ", "מ"),
    "Notifications.CartUserNotifications.In": ("in ", "ב"),
    "Notifications.CartUserNotifications.InSharedBasket": ("the shared basket", "סל המשותף"),
    "Notifications.CartUserNotifications.AcceptFailed": ("The basket could not be accepted. Please try again.",
                                                         "לא ניתן היה לאשר את הסל. נסו שוב."),
    "Notifications.CartUserNotifications.RenameFailed": ("The basket's new name could not be saved.",
                                                         "לא ניתן היה לשמור את השם החדש של הסל."),
    # The review prompt on the shelf.
    "HomePage.RateTheApp.PopupTitleText": ("Enjoying Brenmoor?", "נהנים מברנמור?"),
    "HomePage.RateTheApp.PopupMessageText": ("Tell us how your shopping went", "ספרו לנו איך הייתה הקנייה"),
    "HomePage.RateTheApp.NotNow": ("Not now", "לא עכשיו"),
    "HomePage.RateTheApp.SecondPopupTitle": ("Thank you!", "תודה!"),
    "HomePage.RateTheApp.SecondPopupMessage": ("Would you rate us in the store?", "תרצו לדרג אותנו בחנות?"),
    "HomePage.RateTheApp.No": ("No", "לא"),
    "HomePage.RateTheApp.Sure": ("Sure", "בטח"),
    "HomePage.RateTheApp.FirstPopupTitle": ("What went wrong?", "מה השתבש?"),
    "HomePage.RateTheApp.FirstPopupMessage": ("Tell us and we will make it better", "ספרו לנו ונשתפר"),
    "HomePage.RateTheApp.TextFieldPlaceholder": ("Your comments", "ההערות שלך"),
    "HomePage.RateTheApp.Exit": ("Exit", "יציאה"),
    "HomePage.RateTheApp.Send": ("Send", "שליחה"),
    "Notifications.AddToCart": ("Add to basket", "הוספה לסל"),
    "Notifications.AddToCartMultiple": ("See the products", "לכל המוצרים"),
    "Notifications.CheckItOut": ("Check it out", "לצפייה במוצר"),
    # The shelf writes the price's end date right after these words, so they end with the blank.
    "Shelf.OtherViews.PriceExpirationLabel": ("Price expiration ", "המחיר בתוקף עד "),
    # The onboarding pages, one per video.
    "Onboarding.BottomButtonNext": ("Next", "הבא"),
    "Onboarding.BottomButtonContinue": ("Let's shop", "יוצאים לקניות"),
    "Onboarding.SkipButtonText": ("Skip", "דילוג"),
    "Onboarding.Title1": ("Fill your basket", "ממלאים את הסל"),
    "Onboarding.Tutorial1": ("Drag any product from the shelf onto the basket to add it.",
                             "גוררים מוצר מהמדף אל הסל כדי להוסיף אותו."),
    "Onboarding.Title2": ("Find it fast", "מוצאים מהר"),
    "Onboarding.Tutorial2": ("Search by name, by voice or with a barcode to reach the right shelf.",
                             "מחפשים לפי שם, בקול או בברקוד ומגיעים ישר למדף."),
    "Onboarding.Title3": ("Delivered to your door", "עד הבית"),
    "Onboarding.Tutorial3": ("Choose a delivery slot that suits you and we bring your order home.",
                             "בוחרים מועד משלוח נוח ואנחנו מביאים את ההזמנה הביתה."),
    # The store picker: its back button, search bar and the store description's rows.
    "HomePage.StoreLocatorBackButtonTitle": ("Back", "חזרה"),
    "HomePage.NewShopListVCSearchBarPlaceholder": ("Search stores by name or address", "חיפוש סניף לפי שם או כתובת"),
    "HomePage.NewShopDescrView.AddressTitleLabel": ("Address", "כתובת"),
    "HomePage.NewShopDescrView.StorePhoneTitleLabel": ("Phone", "טלפון"),
    # The store's services, as segments of its description.
    "HomePage.NewShopDescrView.DeliverySegment": ("Delivery", "משלוח"),
    "HomePage.NewShopDescrView.DriveSegment": ("Pick-up", "איסוף"),
    "HomePage.NewShopDescrView.Drive24Segment": ("24/7 lockers", "לוקרים 24/7"),
    "HomePage.NewShopDescrView.MakeFavoriteButtonText": ("Choose this store", "בחירת הסניף"),
    "HomePage.NewShopDescrView.OpeningHoursTitle": ("Opening hours", "שעות פתיחה"),
    "HomePage.NewShopDescrView.ChooseFailedText": ("This store could not be chosen. Please try again.",
                                                   "לא ניתן היה לבחור בסניף. נא לנסות שוב."),
    # The weekday names every day list and the time-slot cards read.
    "HomePage.NewShopDescrView.Sunday": ("Sunday", "יום ראשון"),
    "HomePage.NewShopDescrView.Monday": ("Monday", "יום שני"),
    "HomePage.NewShopDescrView.Tuesday": ("Tuesday", "יום שלישי"),
    "HomePage.NewShopDescrView.Wednesday": ("Wednesday", "יום רביעי"),
    "HomePage.NewShopDescrView.Thursday": ("Thursday", "יום חמישי"),
    "HomePage.NewShopDescrView.Friday": ("Friday", "יום שישי"),
    "HomePage.NewShopDescrView.Saturday": ("Saturday", "שבת"),
    # A day without opening hours, and the unit under a store's distance.
    "HomePage.NewShopDescrView.ClosedText": ("Closed", "סגור"),
    "HomePage.NewShopDescrView.KilometresText": ("km", "ק״מ"),
    # The checkout's time-slot cards and the notice of a lapsed reservation.
    "Purchase.MethodPicker.HomeDelivery": ("Home delivery", "משלוח עד הבית"),
    # The alternatives screen: its title, the comment on the product and the units after a count.
    "Purchase.AlternativeProducts": ("Alternative products", "מוצרים חלופיים"),
    "Purchase.ProductCell.CommentPlaceholder": ("Add a note for the picker", "הערה למלקט"),
    "Purchase.ProductCell.ProductsCountSingle": (" item", " פריט"),
    "Purchase.ProductCell.ProductsCountPlural": (" items", " פריטים"),
    "Purchase.ProductCell.ProductsCount0": ("No items", "אין פריטים"),
    # The checkout page's bar, section titles and price card.
    "Purchase.NavigationBarTitle": ("Checkout", "תשלום"),
    "Purchase.GenericCells.SummaryTitle": ("ORDER SUMMARY", "סיכום הזמנה"),
    "Purchase.GenericCells.DeliveryAddressHeader": ("Delivery address", "כתובת למשלוח"),
    "Purchase.GenericCells.DeliveryDateHeader": ("Delivery date", "מועד המשלוח"),
    "Purchase.GenericCells.GiftCardPlaceholder": ("Enter the gift card number", "הזינו את מספר כרטיס המתנה"),
    "Purchase.GenericCells.LoyaltyCardPlaceholder": ("Enter the 13-digit card number", "הזינו את 13 ספרות מספר הכרטיס"),
    "Purchase.AddGiftCardHeader": ("Gift card", "כרטיס מתנה"),
    "Purchase.AttachMembershipHeader": ("Membership card", "כרטיס מועדון"),
    "Purchase.SliderCell.SliderSectionHeader": ("You may also like", "אולי תאהבו גם"),
    "Purchase.ShippingDetailsHeader": ("Delivery details", "פרטי משלוח"),
    "Purchase.UnavailableHeader": ("Not available", "לא זמינים"),
    "Purchase.ItemsInCartHeader": ("Your products", "המוצרים שלך"),
    "Purchase.CheckOutCell.SummuryLabelText": ("Order summary", "סיכום הזמנה"),
    "Purchase.CheckOutCell.Items": ("items", "פריטים"),
    "Purchase.CheckOutCell.PriceLabel": ("Subtotal", "סכום ביניים"),
    "Purchase.CheckOutCell.DiscountLabel": ("Discount", "הנחה"),
    "Purchase.CheckOutCell.DeliveryLabel": ("Delivery", "משלוח"),
    "Purchase.CheckOutCell.DeliveryInfo": ("Delivery costs depend on the time slot you choose",
                                           "דמי המשלוח תלויים בחלון הזמן שתבחרו"),
    "Purchase.CheckOutCell.CouldEarnPoints": ("Points you could earn", "נקודות שתוכלו לצבור"),
    "Purchase.CheckOutCell.TotalLabel": ("Total", "סה\"כ"),
    "Purchase.CheckOutCell.LowVAT": ("Low VAT", "מע\"מ מופחת"),
    "Purchase.CheckOutCell.HighVAT": ("High VAT", "מע\"מ מלא"),
    "Purchase.CheckOutCell.DiscountButton": ("Add a gift card", "הוספת כרטיס מתנה"),
    "Purchase.CheckOutCell.AttachMembershipCard": ("Attach a membership card", "צירוף כרטיס מועדון"),
    "Purchase.AddressActivationFailed": (
        "We could not switch to this address. Your order stays with the address you had.",
        "לא הצלחנו לעבור לכתובת הזו. ההזמנה נשארת עם הכתובת הקודמת.",
    ),
    "Purchase.SliderCell.AddButtonTitle": ("Add", "הוסף"),
    "Purchase.GiftCardNumberInvalid": ("This is not a gift card number", "זה אינו מספר של כרטיס מתנה"),
    "Purchase.DeliveryTimeslot.InactiveText": ("This time slot is no longer available", "חלון הזמן הזה כבר לא זמין"),
    "Purchase.DeliveryTimeslot.PriceTag.Currency": ("₪", "₪"),
    "Purchase.DeliveryTimeslot.PriceTag.Description": ("delivery", "משלוח"),
    "Purchase.ExpiredTimeSlotViewController.TitleLabelText": ("Your time slot has expired", "חלון הזמן שבחרתם פג"),
    "Purchase.ExpiredTimeSlotViewController.MessageLabelText": (
        "We held the delivery time you chose for a limited time. Please choose a time slot again to place your order.",
        "שמרנו עבורכם את מועד המשלוח לזמן מוגבל. בחרו שוב חלון זמן כדי להשלים את ההזמנה."),
    "Purchase.ExpiredTimeSlotViewController.ContinueButtonText": ("Choose a new time", "בחירת מועד חדש"),
    # The order-finished popup's calendar reminder and its no-access alert.
    "Purchase.FinishView.CalendarEventTitleText": ("Delivery from", "משלוח מ"),
    "Purchase.FinishView.NoPermissionAlertTitle": ("No calendar access", "אין גישה ליומן"),
    "Purchase.FinishView.NoPermissionAlertMessage": (
        "Allow calendar access in the settings to save a reminder.", "אפשרו גישה ליומן בהגדרות כדי לשמור תזכורת."),
    "Purchase.FinishView.NoPermissionAlertDontChange": ("Not now", "לא עכשיו"),
    "Purchase.FinishView.NoPermissionAlertChange": ("Settings", "הגדרות"),
    # The product drawer's rating line: "Rated 4.5 (from 12 ratings)".
    "ProductInfoView.RatingCell.RatingLabelForNotRates": ("No ratings yet", "עדיין אין דירוגים"),
    "ProductInfoView.RatingCell.RatingLabelWIthRatesPt1": ("Rated ", "דירוג "),
    "ProductInfoView.RatingCell.RatingLabelWithRatesPt2": ("from ", "מתוך "),
    "ProductInfoView.RatingCell.RatingLabelWithRatesPt3": (" ratings", " דירוגים"),
    # The order-finished card.
    "Purchase.FinishView.TopTextLabel": ("Thank you for your order!", "תודה על הזמנתך!"),
    "Purchase.FinishView.MiddleTextLabelPrefix": ("Your order number is", "מספר ההזמנה שלך הוא"),
    "Purchase.FinishView.ReminderLabel": ("Add the delivery to my calendar", "הוסף את המשלוח ליומן"),
    "Purchase.FinishView.BottomTextLabel": ("How was your shopping today?", "איך הייתה הקנייה היום?"),
    "Purchase.FinishView.MiddleTextLabelSuffix": ("- the details are in your e-mail.", "- הפרטים נשלחו אליך בדוא\"ל."),
    "Purchase.ConfirmButtonTitle": ("Done", "סיום"),
    # The checkout's bottom bar asks for the next thing to choose, as a step the shopper takes;
    # the sections' own names ("Address", "Delivery") read as headings on a button.
    "Purchase.BottomPanel.ShippingMethod": ("Choose how to get your order", "בחירת אופן קבלת ההזמנה"),
    "Purchase.BottomPanel.Address": ("Choose a delivery address", "בחירת כתובת למשלוח"),
    "Purchase.BottomPanel.Shop": ("Choose a pick-up store", "בחירת סניף לאיסוף"),
    "Purchase.BottomPanel.Delivery": ("Choose a delivery time", "בחירת מועד משלוח"),
    "Purchase.BottomPanel.CreditCard": ("Choose a payment card", "בחירת כרטיס אשראי"),
    # The order summary page: its accept bar and the details row's headers.
    "Purchase.BottomPanel.PayAndPlaceOrder": ("Pay and place order", "לתשלום וביצוע ההזמנה"),
    "Purchase.SummaryCell.HomeDelivery": ("Delivery address", "כתובת למשלוח"),
    "Purchase.SummaryCell.PickUpStore": ("Pick-up store", "סניף לאיסוף"),
    "PurchaseCheckout.OrderPlaceFailedText": ("The order could not be placed. Please try again.",
                                              "לא ניתן היה לבצע את ההזמנה. נסה שוב."),
    # The checkout's leave dialog and a refused order start.
    "PurchaseCheckout.CartModified.TitleText": ("Keep your changes?", "לשמור את השינויים?"),
    "PurchaseCheckout.CartModified.MessageText": (
        "You changed the products of this basket during checkout. Keep the changes in the basket?",
        "שינית את המוצרים בסל במהלך התשלום. לשמור את השינויים בסל?"),
    "PurchaseCheckout.CartModified.ConfirmText": ("Keep changes", "שמור שינויים"),
    "PurchaseCheckout.CartModified.CancelText": ("Discard", "בטל"),
    "PurchaseCheckout.OrderStartFailedText": ("The order could not be started. Please try again.",
                                              "לא ניתן היה להתחיל את ההזמנה. נסה שוב."),
    # The 360-degree viewer when a product's video cannot be shown.
    "Shelf.ProductPanoramicView.ErrorTitleText": ("360° view unavailable", "תצוגת 360° אינה זמינה"),
    "Shelf.ProductPanoramicView.ErrorSubtitleText": ("We couldn't load this product's panorama. Please try again later.",
                                                      "לא הצלחנו לטעון את תצוגת המוצר. נסו שוב מאוחר יותר."),
    "Shelf.ProductPanoramicView.ErrorActionText": ("Back to shopping", "חזרה לקניות"),
    "Shelf.RichContent.TitleText": ("Discover", "גלו"),
    # The rich content pages: the voice look-up's toasts, the empty state and the Velmstad
    # leaflet's panel and close button.
    "Shelf.RichContent.ToastDidFind": ("Found", "נמצא"),
    "Shelf.RichContent.ToastDidNotFind": ("Nothing found for", "לא נמצא"),
    "Shelf.RichContent.EmptyView.EmptyTitleText": ("No stories yet", "אין עדיין כתבות"),
    "Shelf.RichContent.EmptyView.SubtitleText": ("New recipes and videos are on their way. Check back soon.",
                                                 "מתכונים וסרטונים חדשים בדרך. חזרו בקרוב."),
    "HomePage.Cells.Folder.TopLabelText": ("This week's leaflet", "העלון של השבוע"),
    "HomePage.Cells.Folder.MiddleLabelText": ("Hundreds of offers in store and online", "מאות מבצעים בחנות ובאתר"),
    "HomePage.Cells.Folder.BottomLabelText": ("Valid Sunday to Saturday", "בתוקף מראשון עד שבת"),
    "HomePage.Cells.Folder.CloseButtonText": ("Close the leaflet", "סגירת העלון"),
    # The navigation bar's title over the root shelf.
    "Shelf.NavigationBar.SetTitlleLabel": ("All products", "כל המוצרים"),
    # The category browser's virtual categories and its filter pages.
    "Shelf.Categories.PromotionCatName": ("Promotions", "מבצעים"),
    # The filter groups the platform offers on every shelf, and a range open at its top.
    "Shelf..Categories.FiltersNames.BrandsCatName": ("Brands", "מותגים"),
    "Shelf..Categories.FiltersNames.PromotionCatName": ("Promotions", "מבצעים"),
    "Shelf..Categories.FiltersNames.PricesCatName": ("Price", "מחיר"),
    "Shelf..Categories.FiltersNames.RatingsCatName": ("Rating", "דירוג"),
    "Shelf..Categories.FiltersNames.MoreThan": ("More than", "יותר מ-"),
    "Shelf.Categories.FavoriteCatName": ("Favourites", "מועדפים"),
    "Shelf.Categories.FilterCell.ResetText": ("Clear all", "ניקוי הכול"),
    "Shelf.Categories.Views.Scale.ClearText": ("Clear", "ניקוי"),
    "Shelf.Categories.Views.Scale.NoRelevantProductText": ("No products in this range", "אין מוצרים בטווח הזה"),
    "Login.WalkThroughScreen.FourthPage.TopLabel": ("Welcome! Before we start", "ברוכים הבאים! לפני שמתחילים"),
    "Login.WalkThroughScreen.FourthPage.UpdatedTopLabel": ("Our terms have changed", "התנאים שלנו עודכנו"),
    "Login.WalkThroughScreen.FourthPage.LabelText": (
        "<html>By continuing you agree to our <u>terms of use</u> and <u>privacy policy</u>.</html>",
        "<html>בהמשך השימוש באפליקציה את/ה מסכים/ה <u>לתנאי השימוש</u> <u>ולמדיניות הפרטיות</u>.</html>"),
    "Login.WalkThroughScreen.FourthPage.UpdatedLabelText": (
        "<html>We have updated our <u>terms of use</u> and <u>privacy policy</u>. "
        "Please read them and tap the button below to accept.</html>",
        "<html>עדכנו את <u>תנאי השימוש</u> ואת <u>מדיניות הפרטיות</u>. נא לקרוא אותם וללחוץ על הכפתור כדי לאשר.</html>"),
    "Login.WalkThroughScreen.FourthPage.ContinueButtonText": ("I agree", "אישור והמשך"),
    "Login.WalkThroughScreen.SecondPage.ButtonText": ("Continue", "המשך"),
    "Login.WalkThroughScreen.MessageForAnonymousUserScreen.TitleLabelText": ("Shopping as a guest", "קנייה כאורח"),
    "Login.WalkThroughScreen.MessageForAnonymousUserScreen.MessageLabelText": (
        "You can browse and fill your basket without an account. Sign in any time from your profile "
        "to check out and follow your orders.",
        "אפשר לעיין במוצרים ולמלא את הסל גם בלי חשבון. אפשר להתחבר בכל עת מהפרופיל כדי להשלים הזמנה ולעקוב אחריה."),
    "Login.WalkThroughScreen.MessageForAnonymousUserScreen.ButtonText": ("Start shopping", "להתחיל לקנות"),
    "CountriesPopUp.TitleText": ("Choose your country", "בחירת מדינה"),
    "CountriesPopUp.TextFieldText": ("Search by name or code", "חיפוש לפי שם או קידומת"),
    "SessionManager.Views.SessionExpired.Views.SessionExpired.TitleText": ("Your session has ended", "תוקף החיבור פג"),
    "SessionManager.Views.SessionExpired.Views.SessionExpired.DescriptionText": (
        "For your security you were signed out. Please sign in again to go on shopping.",
        "לביטחונך נותקת מהחשבון. נא להתחבר שוב כדי להמשיך בקנייה."),
    "SessionManager.Views.SessionExpired.Views.SessionExpired.KartovaDescriptionText": (
        "Your account was signed in on another device, so we signed you out here. Please sign in again.",
        "החשבון שלך חובר במכשיר אחר ולכן נותקת כאן. נא להתחבר שוב."),
    "SessionManager.Views.SessionExpired.Views.SessionExpired.ButtonText": ("Sign in", "התחברות"),
    "Login.Relogin.Tittle": ("Session ended", "החיבור הסתיים"),
    "Login.Relogin.Message": ("Please sign in again.", "נא להתחבר שוב."),
    # Joined without a space: "per " + "litre", "ל" + "ליטר"; "approx.-500 g", "כ-500 גרם".
    "General.Prepositions.To": ("per ", "ל"),
    "General.Prepositions.As": ("approx.", "כ"),
    "General.Measurements.KgShorty": ("kg", "ק\"ג"),
    "General.Measurements.LbsShortly": ("lb", "ליברה"),
    "General.Measurements.LiterShortly": ("litre", "ליטר"),
    "General.Measurements.Unit": ("unit", "יחידה"),
    "Login.WalkThroughScreen.SecondPage.LabelText": ("What is your mobile number?", "מה מספר הנייד שלך?"),
    "Login.WalkThroughScreen.SecondPage.NumberFieldPlaceholderText": ("Mobile number", "מספר נייד"),
    "Login.WalkThroughScreen.SecondPage.NumberFieldInfoText": (
        "We will send you a 4-digit code by SMS to sign you in", "נשלח אליך קוד בן 4 ספרות במסרון לכניסה"),
    "Login.WalkThroughScreen.ThirdPage.TopLabel": ("Enter the code we sent you", "הזינו את הקוד ששלחנו אליכם"),
    "Login.WalkThroughScreen.ThirdPage.PinCodeViewMessageText": ("Wrong code, please try again", "קוד שגוי, נסו שוב"),
    "Login.WalkThroughScreen.ThirdPage.SendNewCodeTitleText": ("Did not get the code?", "לא קיבלתם את הקוד?"),
    "Login.WalkThroughScreen.ThirdPage.SendNewCodeText": ("Send me a new code", "שלחו לי קוד חדש"),
    "Login.WalkThroughScreen.ThirdPage.NetworkErrorTitle": ("No connection", "אין חיבור"),
    "ShareContact.ShareFailedMessage": ("The basket could not be shared. Check your connection and try again.",
                                        "לא ניתן היה לשתף את הסל. בדקו את החיבור ונסו שוב."),
    "Login.WalkThroughScreen.ThirdPage.NetworkErrorMessage": (
        "The code could not be checked. Check your connection and try again.",
        "לא הצלחנו לבדוק את הקוד. בדקו את החיבור ונסו שוב."),
    "Login.WalkThroughScreen.LoginOptions.FacebookButtonText": ("Continue with Facebook", "המשך עם פייסבוק"),
    "Login.WalkThroughScreen.LoginOptions.GoogleButtonText": ("Continue with Google", "המשך עם גוגל"),
    "Login.WalkThroughScreen.LoginOptions.EmailButtonText": ("Continue with e-mail", "המשך עם דוא\"ל"),
    "Login.WalkThroughScreen.LoginOptions.SeparatorText": ("or", "או"),
    "Login.WalkThroughScreen.LoginOptions.PrivacyText": (
        "By signing in you agree to our terms of use and privacy policy.",
        "בכניסה את/ה מסכים/ה לתנאי השימוש ולמדיניות הפרטיות שלנו."),
    "Login.WalkThroughScreen.LoginOptions.InfoText": (
        "Sign in to see your orders and favourites on every device.",
        "היכנסו כדי לראות את ההזמנות והמועדפים שלכם בכל מכשיר."),
    "Login.WalkThroughScreen.EmailAddress.SkipButtonText": ("Complete later", "אשלים מאוחר יותר"),
    # The e-mail and password sign-in page.
    "Login.WalkThroughScreen.EmailAddress.TopLabelText": ("Welcome back", "שמחים לראותך שוב"),
    "Login.WalkThroughScreen.EmailAddress.MiddleText": ("New here? Create an account", "חדשים כאן? יצירת חשבון"),
    "Login.WalkThroughScreen.EmailAddress.EmailPlaceholderText": ("E-mail address", "כתובת דוא\"ל"),
    "Login.WalkThroughScreen.EmailAddress.EmailErrorText": (
        "Please enter a valid e-mail address", "נא להזין כתובת דוא\"ל תקינה"),
    "Login.WalkThroughScreen.EmailAddress.PasswordSentText": (
        "We sent a new password to your e-mail", "שלחנו סיסמה חדשה לדוא\"ל שלך"),
    "Login.WalkThroughScreen.EmailAddressPassword.PlaceholderText": ("Password", "סיסמה"),
    "Login.WalkThroughScreen.EmailAddressPassword.PasswordErrorText": (
        "Wrong e-mail or password", "דוא\"ל או סיסמה שגויים"),
    "Login.WalkThroughScreen.EmailAddressPassword.ServerErrorText": (
        "We could not sign you in. Please try again in a moment.", "לא הצלחנו להכניס אותך. נא לנסות שוב בעוד רגע."),
    "UserEditPopup.EmptyErrorText": ("Please fill in this field", "נא למלא שדה זה"),
    # The basket panel's buy button and pages.
    "Shelf.BasketView.BuyButtonTitleClickToContinue": ("Checkout", "לתשלום"),
    "Shelf.BasketView.BuyButtonTitleForUserIsAnonymous": ("Sign in to order", "התחברו כדי להזמין"),
    "Shelf.BasketView.BuyAvailableButtonTitle": ("Buy available", "קנו את הזמינים"),
    "Shelf.BasketView.BuyButtonTitleClickToContinueWithAvaillableProducts": (
        "Some products are unavailable", "חלק מהמוצרים אינם זמינים"),
    "Shelf.BasketView.BuyButtonTitleForMaintenance": ("Ordering is paused for maintenance", "ההזמנות מושהות לתחזוקה"),
    "Shelf.BasketView.BuyButtonTitleForNotAllowPrefix": ("Add", "הוסיפו"),
    "Shelf.BasketView.BuyButtonTitleForNotAllowPostfix": ("to order", "כדי להזמין"),
    "Shelf.BasketView.BuyButtonTitleForMinimialOrderValue": ("Minimum order", "מינימום הזמנה"),
    "Shelf.BasketView.EmptyBasket": ("Drag products here to fill your basket", "גררו מוצרים לכאן כדי למלא את הסל"),
    "Shelf.BasketView.List": ("List", "רשימה"),
    "Shelf.BasketView.RemoveAllBasketsTitle": ("Remove all baskets?", "להסיר את כל הסלים?"),
    "Shelf.BasketView.RemoveAllBasketsMessage": (
        "Your baskets will be deleted. Baskets shared with you are left, not deleted.",
        "הסלים שלכם יימחקו. סלים ששותפו איתכם יעזבו ולא יימחקו."),
    "Shelf.BasketView.RemoveAllBasketsConfirmButton": ("Remove", "הסר"),
    "Shelf.BasketView.RemoveAllBasketsCancelButton": ("Cancel", "ביטול"),
    # The shared popup's two buttons (the finish card's among them).
    "KovaPopup.AcceptButtonTitleOk": ("OK", "אישור"),
    "KovaPopup.CancelButtonTitleCancel": ("Cancel", "ביטול"),
    # The product info drawer.
    "ProductInfoView.ActionsCell.AddToBasket": ("Add to basket", "הוספה לסל"),
    "ProductInfoView.CommentCell.PlaceholderText": ("Add a private note on this product", "הוספת הערה אישית למוצר"),
    "ProductInfoView.CommentCell.PlaceholderTextForAnonymous": ("Sign in to add a note", "יש להתחבר כדי להוסיף הערה"),
    "ProductInfoView.RatingCell.ActivitiesItemsPrefix": ("Price: ", "מחיר: "),
    "ProductInfoView.RatingCell.ShareProducShareText": ("Have a look at ", "כדאי לראות את "),
    "ProductInfoView.CommentCell.SaveFailedText": ("Not sent yet: your note is kept and will be sent later",
                                                   "ההערה טרם נשלחה: היא נשמרה ותישלח מאוחר יותר"),
    # Titles, fields and buttons whose name-made text read as a screen designer's placeholder.
    "ProductInfoView.HeaderTitle.Description": ("Description", "תיאור"),
    "HomePage.Cells.DeliveryOptionsCell.TitleLabelText": ("Delivery options", "אפשרויות משלוח"),
    "HomePage.Cells.OrderHistoryCell.TitleLabelText": ("Your orders", "ההזמנות שלך"),
    "HomePage.ReportFeedbackView.TitleLabelText": ("Report a problem", "דיווח על תקלה"),
    "HomePage.ReportFeedbackView.TextViewPlaceholder": ("Tell us what went wrong", "ספרו לנו מה השתבש"),
    "Login.WalkThroughScreen.LoginAccountPlain.TitleText": ("Sign in", "כניסה לחשבון"),
    "Login.WalkThroughScreen.LoginEmail.TitleText": ("Sign in with your e-mail", "כניסה עם דוא\"ל"),
    "Login.WalkThroughScreen.LoginNewPassword.TitleText": ("Choose a new password", "בחירת סיסמה חדשה"),
    "Login.WalkThroughScreen.LoginNewPassword.DescriptionText": (
        "Enter the code we e-mailed you and choose a new password of at least 8 characters, with a digit.",
        "הזינו את הקוד ששלחנו לדוא\"ל ובחרו סיסמה חדשה של 8 תווים לפחות, עם ספרה."),
    "Login.WalkThroughScreen.RegistrationAccount.TitleTextPrefix": ("Welcome, ", "ברוכים הבאים, "),
    "Login.WalkThroughScreen.RegistrationAccount.TitleTextPostfix": ("!", "!"),
    "Login.WalkThroughScreen.RegistrationAddress.TitleText": ("Where do we deliver?", "לאן לשלוח?"),
    "Login.WalkThroughScreen.RegistrationCombined.TitleText": ("Create your account", "יצירת חשבון"),
    "Login.WalkThroughScreen.RegistrationPersonalData.TitleText": ("Your details", "הפרטים שלך"),
    # The registration steps.
    "Login.WalkThroughScreen.RegistrationPersonalData.RegistrationPhaseText": ("Step 1 of 3: your name", "שלב 1 מתוך 3: השם שלך"),
    "Login.WalkThroughScreen.RegistrationPersonalData.FirstNamePlaceholderText": ("First name", "שם פרטי"),
    "Login.WalkThroughScreen.RegistrationPersonalData.FamilyNamePlaceholderText": ("Family name", "שם משפחה"),
    "Login.WalkThroughScreen.RegistrationPersonalData.FirstNameErrorText": ("Please use letters for the first name", "נא להשתמש באותיות בשם הפרטי"),
    "Login.WalkThroughScreen.RegistrationPersonalData.FamilyNameErrorText": ("Please use letters for the family name", "נא להשתמש באותיות בשם המשפחה"),
    "Login.WalkThroughScreen.RegistrationPersonalData.EmptyErrorText": ("Please fill in this field", "נא למלא שדה זה"),
    "Login.WalkThroughScreen.RegistrationPersonalData.PassportIDPlaceholderText": ("ID number", "מספר תעודת זהות"),
    "Login.WalkThroughScreen.RegistrationPersonalData.PassportIDErrorText": ("This ID number is not valid", "מספר תעודת הזהות אינו תקין"),
    "Login.WalkThroughScreen.RegistrationPersonalData.AgreementText": ("Send me offers and news by e-mail", "שלחו לי מבצעים ועדכונים בדוא\"ל"),
    "Login.WalkThroughScreen.RegistrationPersonalData.MessageForUsernameExists": ("This e-mail has an account already. Tap here to sign in", "לכתובת הזו כבר יש חשבון. הקישו כאן כדי להתחבר"),
    "Login.WalkThroughScreen.RegistrationAccount.RegistrationPhaseText": ("Step 2 of 3: your account", "שלב 2 מתוך 3: החשבון שלך"),
    "Login.WalkThroughScreen.RegistrationAccount.AccountNamePlaceholderText": ("E-mail", "דוא\"ל"),
    "Login.WalkThroughScreen.RegistrationAccount.AccountNameErrorText": ("Please enter a valid e-mail address", "נא להזין כתובת דוא\"ל תקינה"),
    "Login.WalkThroughScreen.RegistrationAccount.PasswordPlaceholderText": ("Password", "סיסמה"),
    "Login.WalkThroughScreen.RegistrationAccount.PasswordErrorText": ("Use at least %@ characters, including a digit.", "לפחות %@ תווים, כולל ספרה."),
    "Login.WalkThroughScreen.RegistrationAccount.BottomText": ("You can change these details later in your profile.", "אפשר לשנות את הפרטים האלה בהמשך בפרופיל."),
    "Login.WalkThroughScreen.RegistrationAddress.RegistrationPhaseText": ("Step 3 of 3: your delivery address", "שלב 3 מתוך 3: כתובת למשלוח"),
    "Login.WalkThroughScreen.RegistrationAddress.ContinueButtonInvalid": ("Check the address", "בדיקת הכתובת"),
    "Login.WalkThroughScreen.RegistrationAddress.ContinueButtonValid": ("Continue", "המשך"),
    "Login.WalkThroughScreen.Final.TopLabelText": ("You are registered!", "ההרשמה הושלמה!"),
    "Login.WalkThroughScreen.Final.MiddleLabelText": ("Your account is ready.", "החשבון שלך מוכן."),
    "Login.WalkThroughScreen.Final.TopLabelNoAddressText": ("You are registered!", "ההרשמה הושלמה!"),
    "Login.WalkThroughScreen.Final.MiddleLabelNoAddressText": ("We do not deliver to your address yet. You can pick up your orders at a store near you.", "עדיין איננו מגיעים לכתובת שלך. אפשר לאסוף את ההזמנות מסניף קרוב."),
    "Login.WalkThroughScreen.FourthPage.ErrorAlertTitle": ("Registration failed", "ההרשמה נכשלה"),
    "Login.WalkThroughScreen.FourthPage.ErrorAlertMessage": ("We could not create your account. Please try again.", "לא הצלחנו ליצור את החשבון. נא לנסות שוב."),
    "Login.WalkThroughScreen.FourthPage.ErrorAlertOkText": ("OK", "אישור"),
    "Login.WalkThroughScreen.RegistrationCombined.TopLabelText": ("Join us in one step", "הצטרפות בצעד אחד"),
    "Login.WalkThroughScreen.RegistrationCombined.MiddleLabelText": ("Your name and a password are all we need.", "כל מה שצריך: שם וסיסמה."),
    "Login.WalkThroughScreen.RegistrationCombined.BottomLabelText": ("You can add a delivery address later in your profile.", "אפשר להוסיף כתובת למשלוח בהמשך בפרופיל."),
    "Login.WalkThroughScreen.RegistrationCombined.FirstNamePlaceholder": ("First name", "שם פרטי"),
    "Login.WalkThroughScreen.RegistrationCombined.LastNamePlaceholder": ("Last name", "שם משפחה"),
    "Login.WalkThroughScreen.RegistrationCombined.PasswordPlaceholderText": ("Password", "סיסמה"),
    "Login.WalkThroughScreen.RegistrationCombined.PassportIdPlaceholder": ("ID number", "מספר תעודת זהות"),
    "Login.WalkThroughScreen.RegistrationCombined.AgreementButtonText": ("I accept the terms of use", "אני מסכים/ה לתנאי השימוש"),
    "Profile.ChangePassword.TitleText": ("Change password", "שינוי סיסמה"),
    "Profile.Address.AddressErrorText": ("This address could not be chosen. Please try again.",
                                         "לא הצלחנו לבחור את הכתובת הזאת. נסו שוב."),
    "Profile.Logout.Title": ("Sign out", "התנתקות"),
    "ShareContact.TitleLabel": ("Share the basket", "שיתוף הסל"),
    "ShareContact.SearchTextPlaceholder": ("Search contacts", "חיפוש אנשי קשר"),
    "Shelf.NavigationBar.TitleLabel": ("Shop", "קניות"),
    "Shelf.BarCodeView.LabelText": ("Point the camera at a barcode", "כוונו את המצלמה אל הברקוד"),
    # The whole black cover is the button: its title says to tap it.
    "Shelf.BarCodeView.EnableCameraButtonTitle": ("Tap here to allow the camera",
                                                  "הקישו כאן כדי לאפשר גישה למצלמה"),
    "Shelf.BarCodeView.DidDetectErrorMessagePt1": ("No product has this barcode", "אין מוצר עם הברקוד הזה"),
    "Shelf.BasketView.PendingShareView.AcceptButtonText": ("Accept", "אישור"),
    "Shelf.BasketView.PendingShareView.DescriptionLabel": ("wants to share a basket with you", "רוצה לשתף איתך סל"),
    # The prompt's one text says what is asked and why, before the system asks.
    "Shelf.VoicePermissionView.TitleLabelText": ("Allow the microphone to search by voice",
                                                 "אפשרו גישה למיקרופון כדי לחפש בקול"),
    "Shelf.VoicePermissionView.AcceptButtonText": ("Allow", "אישור"),
    "Shelf.VoicePermissionView.CancelButtonText": ("Not now", "לא עכשיו"),
    "SupportingViews.ImagePicker.SelectItemsPt1": ("Select up to", "בחרו עד"),
    "SupportingViews.ImagePicker.SelectItemsPt2": ("pictures", "תמונות"),
    "SupportingViews.ScalledCollectionView.LabelText": ("Tap + to add to this list", "הקישו על + כדי להוסיף לרשימה"),
    "Shelf.BasketView.PendingShareView.DeclineButtonText": ("Decline", "דחייה"),
    "Login.WalkThroughScreen.EmailAddressPassword.ForgotButtonText": ("Forgot your password?", "שכחתם את הסיסמה?"),
    "Login.WalkThroughScreen.LoginAccountPlain.ForgotButtonText": ("Forgot your password?", "שכחתם את הסיסמה?"),
    "Login.WalkThroughScreen.LoginEmail.SkipButtonText": ("Skip", "דילוג"),
    "Login.WalkThroughScreen.LoginNewPassword.ResendButtonText": ("Send the code again", "שליחת הקוד שוב"),
    # The e-mail entry, the e-mail error page, the password-only page and the password reset.
    "Login.WalkThroughScreen.LoginEmail.EmailPlaceholderText": ("E-mail address", "כתובת דוא\"ל"),
    "Login.WalkThroughScreen.LoginEmail.ErrorText": ("Please enter a valid e-mail address", "נא להזין כתובת דוא\"ל תקינה"),
    "Login.WalkThroughScreen.LoginEmailError.MessageText": (
        "Your social account did not share an e-mail address. Sign in with your e-mail and password instead.",
        "החשבון החברתי שלך לא שיתף כתובת דוא\"ל. אפשר להיכנס עם דוא\"ל וסיסמה."),
    "Login.WalkThroughScreen.LoginEmailError.EmailButtonText": ("Sign in with e-mail", "כניסה עם דוא\"ל"),
    "Login.WalkThroughScreen.LoginAccountPlain.PasswordPlaceholderText": ("Password", "סיסמה"),
    "Login.WalkThroughScreen.LoginAccountPlain.ErrorLoginText": (
        "This account cannot sign in right now. Please contact us.", "לא ניתן להיכנס לחשבון זה כרגע. נא לפנות אלינו."),
    "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordTitle": ("Forgot your password?", "שכחתם את הסיסמה?"),
    "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordText": (
        "Enter the e-mail address of your account and we will send you a code to choose a new password.",
        "הזינו את כתובת הדוא\"ל של החשבון ונשלח לכם קוד לבחירת סיסמה חדשה."),
    "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordButtonText": ("Send me a code", "שלחו לי קוד"),
    "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordEmailPlaceholderText": ("E-mail address", "כתובת דוא\"ל"),
    "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordEmailErrorText": (
        "We could not send the code. Please try again.", "לא הצלחנו לשלוח את הקוד. נא לנסות שוב."),
    "Login.WalkThroughScreen.LoginNewPassword.EnterCodePlaceholder": ("Code from the e-mail", "הקוד מהדוא\"ל"),
    "Login.WalkThroughScreen.LoginNewPassword.EnterNewPasswordPlaceholder": ("New password", "סיסמה חדשה"),
    "Login.WalkThroughScreen.LoginNewPassword.CodeErrorText": (
        "This code is wrong or was already used", "הקוד שגוי או שכבר נוצל"),
    "Login.WalkThroughScreen.LoginNewPassword.PasswordRuleErrorText": (
        "At least 8 characters, with a digit", "לפחות 8 תווים, עם ספרה"),
    "Login.WalkThroughScreen.LoginNewPassword.CodeSentText": ("We sent you a new code", "שלחנו לך קוד חדש"),
    "Login.WalkThroughScreen.RegistrationCombined.AgreementButtonText": ("Terms of use", "תנאי שימוש"),
    "Login.WalkThroughScreen.RegistrationCombined.MembershipButtonText": ("Join the club", "הצטרפות למועדון"),
    "Purchase.ProductCell.PromoButtonText": ("Promotion", "מבצע"),
    # The address entry form.
    "AddressPopup.NamePlaceholder": ("Name this address (Home, Work)", "שם לכתובת (בית, עבודה)"),
    "AddressPopup.CityPlaceholder": ("City", "עיר"),
    "AddressPopup.StreetPlaceholder": ("Street", "רחוב"),
    "AddressPopup.HousePlaceholder": ("House no.", "מספר בית"),
    "AddressPopup.NewCityPlaceholder": ("Which city?", "באיזו עיר?"),
    "AddressPopup.NewStreetPlaceholder": ("Which street?", "באיזה רחוב?"),
    "AddressPopup.NewHousePlaceholder": ("House no.", "מספר בית"),
    "AddressPopup.ApartmentPlaceholder": ("Apt.", "דירה"),
    "AddressPopup.FloorPlaceholder": ("Floor", "קומה"),
    "AddressPopup.ZipCodePlaceholder": ("Zip code", "מיקוד"),
    "AddressPopup.EmptyErrorText": ("Please fill in this field", "נא למלא שדה זה"),
    "AddressPopup.MyLocationButton": ("Use my location", "המיקום שלי"),
    "AddressPopup.ValidationAlertTitle": ("Where exactly?", "איפה בדיוק?"),
    "AddressPopup.ValidationAlertMessage": ("Please mark the address on the map.", "נא לסמן את הכתובת במפה."),
    "AddressPopup.ValidationAlertOk": ("OK", "אישור"),
    "AddressPopup.NoPermissionAlertTitle": ("Location is off", "המיקום כבוי"),
    "AddressPopup.NoPermissionAlertMessage": ("Allow location access in the settings to fill the address for you.",
                                              "אפשרו גישה למיקום בהגדרות כדי שנמלא את הכתובת עבורכם."),
    "AddressPopup.NoPermissionAlertDontChange": ("Not now", "לא עכשיו"),
    "AddressPopup.NoPermissionAlertChange": ("Settings", "הגדרות"),
    "AddressPopup.AddressNotFoundAlertTitle": ("Address not found", "הכתובת לא נמצאה"),
    "AddressPopup.AddressNotFoundAlertMessage": ("We could not find an address here. Please type it in.",
                                                 "לא מצאנו כתובת במקום הזה. נא להקליד אותה."),
    "AddressPopup.AddressNotFoundAlertOk": ("OK", "אישור"),
    "AddressPopup.NewAddressTitle": ("New address", "כתובת חדשה"),
    "AddressPopup.CancelButton": ("Cancel", "ביטול"),
    "AddressPopup.Profile.DefaultLabelNewDefaultText": ("Make this my default address", "הגדרה ככתובת ברירת מחדל"),
    "AddressPopup.Profile.DefaultLabelNewActiveDefaultText": ("This address will be used for this order",
                                                              "הכתובת תשמש להזמנה זו"),
    "AddressPopup.Profile.DefaultLabelDefaultStateText": ("This is your default address", "זו כתובת ברירת המחדל שלך"),
    "AddressPopup.Profile.OkButtonCheckText": ("Check address", "בדיקת כתובת"),
    "AddressPopup.Profile.OkButtonOkText": ("Save address", "שמירת כתובת"),
    "AddressPopup.Profile.InfoTextSuccessText": ("We deliver to this address", "אנחנו מגיעים לכתובת הזו"),
    "AddressPopup.Profile.InfoTextNoDeliveryText": ("Sorry, we do not deliver to this address yet",
                                                    "מצטערים, עדיין אין משלוחים לכתובת הזו"),
    "AddressPopup.Profile.InfoTextAddressNotFoundText": ("We could not find this address. Please check it.",
                                                         "לא מצאנו את הכתובת. נא לבדוק אותה."),
    "AddressPopup.Profile.InfoTextAddressExistsText": ("You have saved this address already", "הכתובת הזו כבר שמורה אצלך"),
    "AddressPopup.Profile.InfoTextServiceUnavailableText": (
        "The address could not be checked right now. Please try again.", "לא ניתן לבדוק את הכתובת כרגע. נא לנסות שוב."),
    "AddressPopup.Registration.InfoTextSuccessText": ("Address found", "הכתובת נמצאה"),
    "AddressPopup.Registration.InfoTextAddressNotFoundText": ("We could not find this address. Please check it.",
                                                              "לא מצאנו את הכתובת. נא לבדוק אותה."),
    "MaterialDesignTextField.ErrorText": ("Please check this field", "נא לבדוק שדה זה"),
    # The picture pickers: the avatar sheet's rows.
    "SupportingViews.ImagePicker.SnapPhoto": ("Take a photo", "צילום תמונה"),
    "SupportingViews.ImagePicker.OrVideo": (" or video", " או סרטון"),
    "SupportingViews.ImagePicker.SelectItemsPt1": ("Use ", "שימוש ב-"),
    "SupportingViews.ImagePicker.SelectItemsPt2": (" items", " פריטים"),
    "SupportingViews.ImagePicker.SingleSelectionLabel": ("Use this picture", "שימוש בתמונה זו"),
    "SupportingViews.ImagePicker.Cancel": ("Cancel", "ביטול"),
    "UserEditPopup.PickerGalleryTitle": ("Choose from the gallery", "בחירה מהגלריה"),
    "UserEditPopup.PickerRemoveTitle": ("Remove the picture", "הסרת התמונה"),
}

# Titles and labels of the demo platform's attribute metadata (its "info_page_meta" groups and
# the generated catalogue's attributes), which no key catalogue lists.
# The profile's edit forms: the edit-profile form, the edit-user popup and change password.
WRITTEN.update({
    "Profile.ProfileEditViewController.FirstNamePlaceholder": ("First name", "שם פרטי"),
    "Profile.ProfileEditViewController.LastNamePlaceholder": ("Last name", "שם משפחה"),
    "Profile.ProfileEditViewController.UserIdPlaceholder": ("ID number", "מספר תעודת זהות"),
    "Profile.ProfileEditViewController.BirthdatePlaceholder": ("Date of birth", "תאריך לידה"),
    "Profile.ProfileEditViewController.GenderTitle": ("Gender", "מגדר"),
    "Profile.ProfileEditViewController.MaleGenderButtonText": ("Male", "זכר"),
    "Profile.ProfileEditViewController.FemaleGenderButtonText": ("Female", "נקבה"),
    "Profile.ProfileEditViewController.GenderErrorLabelText": ("Please choose a gender", "נא לבחור מגדר"),
    "Profile.ProfileEditViewController.ChangeAvatarButtonText": ("Change", "החלפה"),
    "UserEditPopup.FirstNamePlaceholder": ("First name", "שם פרטי"),
    "UserEditPopup.InfixNamePlaceholder": ("Middle name", "תוספת לשם"),
    "UserEditPopup.LastNamePlaceholder": ("Last name", "שם משפחה"),
    "UserEditPopup.EmailPlaceholder": ("E-mail address", "כתובת דוא\"ל"),
    "UserEditPopup.PassportIdPlaceholder": ("ID number", "מספר תעודת זהות"),
    "UserEditPopup.BirthdayPlaceholder": ("Date of birth", "תאריך לידה"),
    "UserEditPopup.AgeWarningMessageLabelText": ("Some offers are only for customers aged 16 and over.",
                                                 "חלק מההטבות מיועדות רק ללקוחות מגיל 16 ומעלה."),
    "UserEditPopup.EmailValidationError": ("Please enter a valid e-mail address", "נא להזין כתובת דוא\"ל תקינה"),
    "UserEditPopup.NoPermissionAlertTitle": ("No access", "אין גישה"),
    "UserEditPopup.NoPermissionAlertCameraMessage": ("Allow camera access in the settings to take a profile picture.",
                                                     "כדי לצלם תמונת פרופיל יש לאפשר גישה למצלמה בהגדרות."),
    "UserEditPopup.NoPermissionAlertPhotosMessage": ("Allow access to your photos in the settings to choose a profile picture.",
                                                     "כדי לבחור תמונת פרופיל יש לאפשר גישה לתמונות בהגדרות."),
    "UserEditPopup.NoPermissionAlertCancel": ("Not now", "לא עכשיו"),
    "UserEditPopup.NoPermissionAlertOk": ("Settings", "הגדרות"),
    "Profile.ChangePassword.OldPasswordText": ("Current password", "הסיסמה הנוכחית"),
    "Profile.ChangePassword.NewPasswordText": ("New password", "סיסמה חדשה"),
    "Profile.ChangePassword.ConfirmPasswordText": ("Repeat the new password", "הקלדה חוזרת של הסיסמה החדשה"),
    "Profile.ChangePassword.ConfirmPasswordError": ("The passwords do not match", "הסיסמאות אינן תואמות"),
    "Profile.ChangePassword.SubmitButton": ("Change", "שינוי"),
    "Profile.ChangePassword.CancelButton": ("Cancel", "ביטול"),
    "Profile.ChangePassword.ChangeFailedText": ("The password was not changed. Check the current password and try again.",
                                                "הסיסמה לא שונתה. יש לבדוק את הסיסמה הנוכחית ולנסות שוב."),
})

# The count on a shelf tile and the weight under it are written on the product's picture, as the
# basket panel's tiles write theirs: light over the packshot's colours.
THEME_WRITTEN.update({
    "Shelf.ShelfView.ProductCountLabelTextColor": "$Colors.OnBrand",
    "Shelf.ShelfView.AverageWeightLabelTextColor": "$Colors.OnBrand",
})

# The category panel's bar names the level it shows; on the root shelf, the whole catalogue.
WRITTEN.update({
    "Shelf.Categories.ParentCatName": ("All categories", "כל הקטגוריות"),
})

# The Brenmoor home page's store cell: the question for the location, the nearest store's
# title and today's opening state, and its buttons.
WRITTEN.update({
    "HomePage.Cells.Location.NoPermissionTextLabel": ("Allow location access to see the store nearest to you",
                                                      "אפשרו גישה למיקום כדי לראות את הסניף הקרוב אליכם"),
    "HomePage.Cells.Location.LocateStoreButton": ("Find my store", "מצאו את הסניף שלי"),
    "HomePage.Cells.Location.TopLabelText": ("Your nearest store", "הסניף הקרוב אליך"),
    "HomePage.Cells.Location.BottomLabelTextOpen": ("Open today", "פתוח היום"),
    "HomePage.Cells.Location.BottomLabelTextClosedUntil": ("Closed until", "סגור עד"),
    "HomePage.Cells.Location.BottomLabelTextClose": ("Closed for today", "סגור להיום"),
    "HomePage.Cells.Location.AllStoresButtonText": ("All stores", "כל הסניפים"),
})
# The store cell: the texts on a light gradient beside the map, today's state in the brand's
# colour when open and in the error colour when closed, the buttons filled in the brand colour.
THEME_WRITTEN.update({
    # On the page's white the card needs a ground of its own, or it reads as bare lines of text.
    "HomePage.Cells.Location.BackgroundColor": "$Colors.Surface",
    # The order page shows the grey backdrop; its section titles stand on the same grey.
    "OrderHistory.BackgroundColor": "$Colors.Surface",
    "HomePage.Cells.Location.BackgroundGradientTopColor": "$Colors.Surface",
    "HomePage.Cells.Location.BackgroundGradientBottomColor": "$Colors.Background",
    "HomePage.Cells.Location.LabelTopTextColor": "$Colors.TextMuted",
    "HomePage.Cells.Location.LabelTopTextFont": "$Fonts.Small",
    "HomePage.Cells.Location.LabelBottomTextOpenColor": "$Colors.Brand",
    "HomePage.Cells.Location.LabelBottomTextClosedColor": "$Colors.Error",
    "HomePage.Cells.Location.AllStoresBackgroundColor": "$Colors.Brand",
    "HomePage.Cells.Location.AllStoresButtonTextFont": "$Fonts.Small",
    "HomePage.Cells.Location.LocateStoreButtonTextFont": "$Fonts.Small",
    "HomePage.Cells.Location.BackgroundImage": "storesBackdrop",
})
# The address cards' strip of the active (or undeliverable) address: a light brand tint under the
# dark address text (the order cards' bottom line shares it).
PALETTE["BrandLight"] = "#d8ece3"
THEME_WRITTEN["Profile.BottomCardViews.AddressCard.ActiveAddressCardBackgroundColor"] = "$Colors.BrandLight"
# The edit and card popups stand on a light grey ground, where the palette's line colour hardly
# shows: their fields' underlines are muted at rest and in the brand's colour while typing.
for _field in ("FirstName", "LastName", "InfixName", "EmailAddress", "PassportID", "BirthDate"):
    THEME_WRITTEN["UserEditPopup." + _field + "InactiveBorderColor"] = "$Colors.TextMuted"
    THEME_WRITTEN["UserEditPopup." + _field + "ActiveBorderColor"] = "$Colors.Brand"
for _field in ("FirstName", "LastName", "CardNumber", "Cvv", "ValidDate", "PassportId"):
    THEME_WRITTEN["CreditCardPopup." + _field + "FieldInactiveBorderColor"] = "$Colors.TextMuted"
    THEME_WRITTEN["CreditCardPopup." + _field + "FieldActiveBorderColor"] = "$Colors.Brand"
# The address cards' map placeholder fills the card's map.
THEME_WRITTEN["Profile.BottomCardViews.MapPlaceholderImage"] = "mapPlaceholder"


METADATA_TEXTS = {
    "MetaData.AttributesTitles.general": ("Product details", "פרטי המוצר"),
    "MetaData.AttributesTitles.allergens_information": ("Allergens", "אלרגנים"),
    "MetaData.AttributesTitles.nutrition_information": ("Nutrition per 100 g", "ערכים תזונתיים ל-100 גרם"),
    "MetaData.AttributesValues.country_of_origin": ("Country of origin", "ארץ ייצור"),
    "MetaData.AttributesValues.diet": ("Diet", "תזונה"),
    "MetaData.AttributesValues.storage": ("Storage", "אחסון"),
    "MetaData.AttributesValues.allergens": ("Allergens", "אלרגנים"),
    # The home page: its go-shopping button through the catalogue's stages, its cards and service menu.
    "HomePage.LoadingTitle": ("Getting the store ready", "מכינים את החנות"),
    "HomePage.ButtonText0": ("Getting the store ready", "מכינים את החנות"),
    "HomePage.ButtonText30": ("Stocking the shelves", "ממלאים את המדפים"),
    "HomePage.ButtonText60": ("Almost there", "עוד רגע"),
    "HomePage.ShoppingViewTitle": ("Go shopping", "לקניות"),
    "HomePage.Cells.ShelfPromoCell.TopLabelText": ("Popular now", "פופולרי עכשיו"),
    "HomePage.Cells.Location.TopLabelText": ("Your nearest store", "הסניף הקרוב אליך"),
    "HomePage.Cells.Location.NearestStoreLabel": ("Find your nearest store", "מצאו את הסניף הקרוב"),
    # The card asks for nothing itself: its line says where the shopper allows it.
    "HomePage.Cells.Location.AllowAccess": ("Allow location access in Settings to see it here",
                                            "אפשרו גישה למיקום בהגדרות כדי לראות אותו כאן"),
    "HomePage.Mail": ("E-mail", "דוא\"ל"),
    "HomePage.Report": ("Report a problem", "דיווח על תקלה"),
    "HomePage.Telephone": ("Call us", "התקשרו אלינו"),
    "HomePage.TermsAndConditions": ("Terms", "תנאי שימוש"),
    "HomePage.Accessibility": ("Accessibility", "נגישות"),
    "HomePage.FAQ": ("Questions", "שאלות נפוצות"),
    "MandatoryUpdate.Title": ("Time to update", "הגיע הזמן לעדכן"),
    "MandatoryUpdate.Description": (
        "This version of the app is no longer supported. Please update to go on shopping.",
        "גרסה זו של האפליקציה אינה נתמכת עוד. נא לעדכן כדי להמשיך בקנייה."),
    "MandatoryUpdate.Continue": ("Update", "עדכון"),
    "Login.SelectPlatformScreen.ScreenTitle": ("Choose your store", "בחירת רשת"),
    "Login.SelectPlatformScreen.NotReadyAlertTitle": ("Not available yet", "עדיין לא זמין"),
    "Login.SelectPlatformScreen.NotReadyAlertMessage": (
        "This store is not ready yet. Please choose another one.", "הרשת עדיין לא מוכנה. נא לבחור רשת אחרת."),
    "Login.SelectPlatformScreen.NotReadyAlertOk": ("OK", "אישור"),
    "Login.SelectPlatformScreen.ErrorAlertTitle": ("The stores could not be loaded", "לא הצלחנו לטעון את הרשתות"),
    "Login.SelectPlatformScreen.ErrorAlertOk": ("Try again", "נסו שוב"),
    "Login.SelectPlatformScreen.SearchPlaceholder": ("Search by store name", "חיפוש לפי שם הרשת"),
    # The multi-shelf voice-search banners put the searched text in quotes after these.
    "MultiShelf.VoiceNoResultsText": ("No results for", "אין תוצאות עבור"),
    "MultiShelf.VoiceResultsText": ("Showing results for", "מציג תוצאות עבור"),
    "MultiShelf.OfflineModeText": ("Offline mode", "אין חיבור לרשת"),
    # The order cards: the empty card and the delivery line under a card.
    "Profile.BottomCardViews.Orders.EmptyLabel": ("No orders yet", "עדיין אין הזמנות"),
    "Profile.BottomCardViews.Orders.HomeDelivery": ("Home delivery", "משלוח עד הבית"),
    "Profile.BottomCardViews.Orders.PickUpStore": ("Pick-up at the store", "איסוף מהסניף"),
    # The delivery addresses page: the hints over a card, the add captions and the question
    # before unsaved changes of an address are dropped.
    "Profile.BottomCardViews.Address.PricesWillChange": ("Prices may change with the store", "המחירים עשויים להשתנות לפי הסניף"),
    "Profile.BottomCardViews.Address.NoDeliveryText": ("We do not deliver here yet", "אין עדיין משלוחים לכתובת זו"),
    "Profile.BottomCardViews.Address.AddNewText": ("Add an address", "הוספת כתובת"),
    "Profile.BottomCardViews.Address.AddNewAddress": ("Add a new address", "הוספת כתובת חדשה"),
    "Profile.BottomCardViews.Address.UnsavedDataAlertTitle": ("Discard your changes?", "לבטל את השינויים?"),
    "Profile.BottomCardViews.Address.UnsavedDataAlertMessage": (
        "The changes to this address are not saved yet.", "השינויים בכתובת זו עדיין לא נשמרו."),
    "Profile.BottomCardViews.Address.UnsavedDataAlertCloseAction": ("Discard", "ביטול השינויים"),
    "Profile.BottomCardViews.Address.UnsavedDataAlertDontCloseAction": ("Keep editing", "המשך עריכה"),
    # The order details: header, sections, actions, statuses and the cancel question.
    "OrderHistory.NavigationBarTitle": ("Order details", "פרטי הזמנה"),
    "OrderHistory.SummaryHeader": ("Payment summary", "סיכום תשלום"),
    "OrderHistory.ShippingDetailsHeader": ("Delivery to", "משלוח אל"),
    "OrderHistory.PickUpStoreHeader": ("Pick-up from", "איסוף מסניף"),
    "OrderHistory.ItemsPurchasedHeader": ("Items in the order", "מוצרים בהזמנה"),
    "OrderHistory.PaymentByCard": ("Credit card", "כרטיס אשראי"),
    "OrderHistory.HeaderCell.OrderNumberTitle": ("Order no.", "הזמנה מס'"),
    "OrderHistory.HeaderCell.StatusText": ("Status: ", "סטטוס: "),
    "OrderHistory.HeaderCell.LoadItemsText": ("Order again", "הזמן שוב"),
    "OrderHistory.HeaderCell.EditText": ("Edit", "עריכה"),
    "OrderHistory.HeaderCell.DeleteText": ("Cancel order", "ביטול הזמנה"),
    "OrderHistory.HeaderCell.ReceiptText": ("Receipt", "קבלה"),
    "OrderHistory.HeaderCell.ContactUsText": ("Chat with us", "צ'אט איתנו"),
    "OrderHistory.HeaderCell.ContactServiceText": ("Call us", "התקשרו אלינו"),
    "OrderHistory.HeaderCell.OrderCancelErrorText": ("The order could not be cancelled", "לא ניתן לבטל את ההזמנה"),
    "OrderHistory.HeaderCell.OrderStatusUndefined": ("Unknown", "לא ידוע"),
    "OrderHistory.HeaderCell.OrderStatusNew": ("Received", "התקבלה"),
    "OrderHistory.HeaderCell.OrderStatusWaitingForProcessing": ("Waiting for processing", "ממתינה לעיבוד"),
    "OrderHistory.HeaderCell.OrderStatusWaitingForTreatment": ("Waiting for treatment", "ממתינה לטיפול"),
    "OrderHistory.HeaderCell.OrderStatusInProgress": ("Being prepared", "בהכנה"),
    "OrderHistory.HeaderCell.OrderStatusWaitingForDelivery": ("Waiting for delivery", "ממתינה למשלוח"),
    "OrderHistory.HeaderCell.OrderStatusInDelivery": ("On its way", "בדרך אליך"),
    "OrderHistory.HeaderCell.OrderStatusPaymentError": ("Payment failed", "התשלום נכשל"),
    "OrderHistory.HeaderCell.OrderStatusCanceled": ("Cancelled", "בוטלה"),
    "OrderHistory.HeaderCell.OrderStatusWaitingForPickup": ("Ready for pick-up", "מוכנה לאיסוף"),
    "OrderHistory.HeaderCell.OrderStatusCollectionProcess": ("Being packed", "בליקוט"),
    "OrderHistory.HeaderCell.OrderStatusProvidedToCustomer": ("Delivered", "נמסרה"),
    "OrderHistory.SummaryCell.PriceLabel": ("Items", "מוצרים"),
    "OrderHistory.SummaryCell.DiscountLabel": ("Discount", "הנחה"),
    "OrderHistory.SummaryCell.DeliveryLabel": ("Delivery", "משלוח"),
    "OrderHistory.SummaryCell.TotalLabel": ("Total paid", "סה\"כ שולם"),
    "OrderHistory.SummaryCell.TotalCancelledLabel": ("Not charged", "לא חויב"),
    "OrderHistory.DeliveryCell.AddressTitle": ("Delivery address", "כתובת למשלוח"),
    "OrderHistory.DeliveryCell.TimeslotTitle": ("Delivery time", "מועד המשלוח"),
    "OrderHistory.DeliveryCell.StoreTitle": ("Pick-up store", "סניף לאיסוף"),
    "OrderHistory.DeliveryCell.PickupTimeTitle": ("Pick-up day", "יום האיסוף"),
    "OrderHistory.SummaryCell.HeaderLabel": ("Order summary", "סיכום הזמנה"),
    "OrderHistory.SummaryCell.Items": ("items", "פריטים"),
    "OrderHistory.SummaryCell.CouldEarnPoints": ("Points this order could earn", "נקודות שההזמנה יכולה לצבור"),
    "OrderHistory.SummaryCell.Points": ("points", "נקודות"),
    "OrderHistory.SummaryCell.LowVAT": ("VAT at the low rate", "מע\"מ בשיעור מופחת"),
    "OrderHistory.SummaryCell.HighVAT": ("VAT at the full rate", "מע\"מ בשיעור מלא"),
    "OrderHistory.ActionConfirmationView.TitleText": ("Cancel this order?", "לבטל את ההזמנה?"),
    "OrderHistory.ActionConfirmationView.YesText": ("Yes", "כן"),
    "OrderHistory.ActionConfirmationView.NoText": ("No", "לא"),
}


# The payment cards page and its card form.
WRITTEN.update({
    "CreditCardPopup.FirstNamePlaceholder": ("First name", "שם פרטי"),
    "CreditCardPopup.LastNamePlaceholder": ("Last name", "שם משפחה"),
    "CreditCardPopup.CreditCardNumber": ("Card number", "מספר כרטיס"),
    "CreditCardPopup.CvvPlaceholder": ("Security code", "קוד אבטחה"),
    "CreditCardPopup.ValidDatePlaceholder": ("Valid until", "בתוקף עד"),
    "CreditCardPopup.PassportIdPlaceholder": ("ID number", "מספר תעודת זהות"),
    "CreditCardPopup.DoneText": ("Next", "הבא"),
    "CreditCardPopup.AlertTitle": ("Card not saved", "הכרטיס לא נשמר"),
    "CreditCardPopup.AlertMessage": ("We could not save your card. Please try again.",
                                     "לא הצלחנו לשמור את הכרטיס. נסו שוב."),
    "CreditCardPopup.AlertTryAgain": ("Try again", "לנסות שוב"),
    "CreditCardPopup.AlertClose": ("Close", "סגירה"),
    "WebPage.LoadFailedMessage": ("The page could not be loaded. Check your connection and try again.",
                                  "לא הצלחנו לטעון את הדף. בדקו את החיבור ונסו שוב."),
    "WebPage.RetryButtonTitle": ("Try again", "לנסות שוב"),
    "Profile.BottomCardViews.CreditCard.AddNewCreditCard": ("Add a payment card", "הוספת כרטיס אשראי"),
    "Profile.BottomCardViews.CreditCard.UnsavedDataAlertTitle": ("Discard this card?", "לוותר על הכרטיס?"),
    "Profile.BottomCardViews.CreditCard.UnsavedDataAlertMessage": ("The details you typed will not be saved.",
                                                                   "הפרטים שהקלדת לא יישמרו."),
    "Profile.BottomCardViews.CreditCard.UnsavedDataAlertCloseAction": ("Discard", "לא לשמור"),
    "Profile.BottomCardViews.CreditCard.UnsavedDataAlertDontCloseAction": ("Keep editing", "להמשיך בעריכה"),
    # The hint over a card that is not the shopper's choice (addresses, payment cards and favourite
    # stores).
    "Profile.BottomCardViews.Address.ActivationText": ("Press and hold to choose", "לחיצה ארוכה לבחירה"),
})


# The profile screen: its title, back button and tab titles, the sign-out question and the edit
# form's unsaved-changes question.
WRITTEN.update({
    "Profile.BackBtnTitle": ("Back", "חזרה"),
    "Profile.BottomBarTitle.AdditionalAddresses": ("My stores", "החנויות שלי"),
    "Profile.BottomBarTitle.Addresses": ("Addresses", "כתובות"),
    "Profile.BottomBarTitle.CreditCard": ("Cards", "כרטיסים"),
    "Profile.EditProfile.UnsavedDataAlertCloseAction": ("Discard", "ביטול השינויים"),
    "Profile.EditProfile.UnsavedDataAlertDontCloseAction": ("Keep editing", "המשך עריכה"),
    "Profile.EditProfile.UnsavedDataAlertMessage": ("The changes to your details are not saved yet.", "השינויים בפרטים שלך עדיין לא נשמרו."),
    "Profile.EditProfile.UnsavedDataAlertTitle": ("Discard your changes?", "לבטל את השינויים?"),
    "Profile.Logout.Message": ("Sign out as", "להתנתק מהחשבון של"),
    "Profile.Logout.Ok": ("Sign out", "התנתקות"),
    "Profile.NavigationTitle": ("My account", "החשבון שלי"),
})

# The home page's greeting: the shopper's first name before the comma, the part the cell sets
# in the bold font, and a welcome for a shopper who has not signed in, beside a neutral avatar (the
# shelf's bar and the profile show the same one for such a shopper).
WRITTEN.update({
    "HomePage.Cells.GreetingsCell.GreetingsLabelText": ("Hello %@, good to see you", "שלום %@, טוב לראות אותך"),
    "HomePage.Cells.GreetingsCell.GreetingAnonymousLabelText": ("Welcome to Brenmoor", "ברוכים הבאים לברנמור"),
})
THEME_WRITTEN.update({
    "HomePage.Cells.GreetingsCell.GreetingsLabelTextBoldFont": "BrenmoorSans|15",
    "HomePage.Cells.GreetingsCell.AnonymousImage": "shopperAnonymous",
})

# The settings rows the demo platform configuration names: the configuration, not a key
# catalogue, lists their text keys.
UNLISTED_TEXTS = {
    "Profile.SettingsScreen.Accessibility": ("Accessibility statement", "הצהרת נגישות"),
    "Profile.SettingsScreen.ChangePassword": ("Change password", "שינוי סיסמה"),
    "Profile.SettingsScreen.Contact": ("Contact us", "צור קשר"),
    "Profile.SettingsScreen.DeliveryAreas": ("Delivery areas and times", "אזורי משלוח וזמנים"),
    "Profile.SettingsScreen.Questions": ("Questions and answers", "שאלות ותשובות"),
    "Profile.SettingsScreen.Returns": ("Returns and refunds", "החזרות וזיכויים"),
    "Profile.SettingsScreen.Logout": ("Sign out", "התנתקות"),
    "Profile.SettingsScreen.Privacy": ("Privacy policy", "מדיניות פרטיות"),
    "Profile.SettingsScreen.Terms": ("Terms of use", "תנאי שימוש"),
    "Profile.SettingsScreen.Version": ("Version", "גרסה"),
    # The titles of the tabs the demo platform configuration adds.
    "Profile.BottomBarTitle.Membership": ("Clubs", "מועדונים"),
    "Profile.BottomBarTitle.Preferences": ("Preferences", "העדפות"),
}

# The shelf's fixed-price promotion banners of Brenmoor, one template per promotion kind: buy X
# for Y (units still needed, units, price), buy X get Y (units still needed, paid, free) and buy
# X get Y with a percentage off (no values).
UNLISTED_TEXTS.update({
    "Notifications.Promotions.TypeMessages.2": ("Add %@ more: %@ for \u20aa%@", "הוסיפו עוד %@: %@ ב-\u20aa%@"),
    "Notifications.Promotions.TypeMessages.3": ("Add %@ more: buy %@, get %@", "הוסיפו עוד %@: קנו %@, קבלו %@"),
    "Notifications.Promotions.TypeMessages.5": ("Add one more and get it at a discount",
                                                "הוסיפו עוד אחד וקבלו אותו בהנחה"),
})

# The profile screen: a light tab bar with muted inactive tabs, its menu button and tab pictures,
# the header in the title font over muted contact lines, and a light settings bar.
THEME_WRITTEN.update({
    "Profile.BottomBarInactiveElementsTintColor": "$Colors.TextMuted",
    "Profile.BottomBarTintColor": "$Colors.Background",
    "Profile.ProfileMenuButtonImage": "menu",
    "Profile.ProfileMenuButtonImageTint": "$Colors.Brand",
    "Profile.EditProfileNavigationBarImage": "pencil",
    "Profile.EditProfileNavigationBarImageColor": "$Colors.Brand",
    "Profile.BackButtonImageColor": "$Colors.Brand",
    # The card page's, the web page's and the settings' trailing button closes the page: a cross.
    "Profile.ValidateCardBackButtonImage": "cross",
    "Profile.ValidateCardBackButtonTintColor": "$Colors.Brand",
    "Profile.Settings.SettingsNavigationBarColor": "$Colors.Background",
    # The settings rows are white on a light ground, which the gaps between them show.
    "Profile.Settings.TableViewBackgroundColor": "$Colors.Surface",
    "Profile.TabBarItemsImages.AdditionalAddressNormalImage": "location",
    "Profile.TabBarItemsImages.AdditionalAddressesSelectedImage": "location",
    "Profile.TabBarItemsImages.AddressNormalImage": "house",
    "Profile.TabBarItemsImages.AddressesSelectedImage": "house",
    "Profile.TabBarItemsImages.OrdersNormalImage": "receipt",
    "Profile.TabBarItemsImages.OrdersSelectedImage": "receipt",
    "Profile.UserEmailLabelTextColor": "$Colors.TextMuted",
    "Profile.UserNameLabelTextFont": "$Fonts.Title",
    "Profile.UserNumberLabelTextColor": "$Colors.TextMuted",
})
# Theme keys the settings screen reads that no key catalogue lists.
UNLISTED_THEME = {
    "Profile.BackButtonImageColor": "$Colors.Brand",
    "Profile.ValidateCardBackButtonImage": "cross",
    # The pictures of the tabs the demo platform configuration adds.
    "Profile.TabBarItemsImages.MembershipNormalImage": "star",
    "Profile.TabBarItemsImages.MembershipSelectedImage": "star",
    "Profile.TabBarItemsImages.PreferencesNormalImage": "heart",
    "Profile.TabBarItemsImages.PreferencesSelectedImage": "heart",
}


# The Brenmoor store description: the contact rows' icons, the address and phone underlined in
# the brand's colour, the fax plain, the service notes muted; its contacts are titled "Branch"
# and the store's name.
THEME_WRITTEN.update({
    "AppleMapsWithShops.DescriptionView.ContactsCell.AddressImage": "location",
    "AppleMapsWithShops.DescriptionView.ContactsCell.PhoneImage": "phone",
    "AppleMapsWithShops.DescriptionView.ContactsCell.FaxImage": "letter",
    "AppleMapsWithShops.DescriptionView.ContactsCell.ContactLabelTextColor": "$Colors.Text",
    "AppleMapsWithShops.DescriptionView.ContactsCell.ContactLabelTextClickableColor": "$Colors.Brand",
    "AppleMapsWithShops.DescriptionView.ContactsCell.ContactLabelTextFont": "$Fonts.Body",
    "AppleMapsWithShops.DescriptionView.ServiceNotesCell.TitleLabelTextColor": "$Colors.TextMuted",
    "AppleMapsWithShops.DescriptionView.ServiceNotesCell.TitleLabelTextFont": "$Fonts.Small",
})
WRITTEN.update({
    "HomePage.NewShopDescrView.BranchText": ("Branch", "סניף"),
})


# The home page's delivery slots: light capsules with the day in the title font and the
# month, weekday and hours in smaller type, brand dots while they load, the truck beside the
# title, and a veil of the page's colour with its message in the error colour.
THEME_WRITTEN.update({
    "HomePage.Cells.DeliveryOptionsCell.TruckImage": "truck|he",
    "HomePage.Cells.DeliveryOptionsCell.ContainerDeselectedBackgroundColor": "$Colors.Surface",
    "HomePage.Cells.DeliveryOptionsCell.LoadingIndicatorTintColor": "$Colors.Brand",
    "HomePage.Cells.DeliveryOptionsCell.ErrorContainerViewBackgroundColor": "$Colors.Background",
    "HomePage.Cells.DeliveryOptionsCell.DayLabelTextFont": "$Fonts.Title",
    "HomePage.Cells.DeliveryOptionsCell.DayLabelDeselectedTextColor": "$Colors.Brand",
    "HomePage.Cells.DeliveryOptionsCell.MonthLabelTextFont": "$Fonts.Small",
    "HomePage.Cells.DeliveryOptionsCell.MonthLabelDeselectedTextColor": "$Colors.TextMuted",
    "HomePage.Cells.DeliveryOptionsCell.DayOfWeekLabelTextFont": "$Fonts.Small",
    "HomePage.Cells.DeliveryOptionsCell.DayOfWeekLabelDeselectedTextColor": "$Colors.TextMuted",
    "HomePage.Cells.DeliveryOptionsCell.DeliveryTimeLabelTextFont": "DejaVu Sans|13",
})
WRITTEN.update({
    "HomePage.Cells.DeliveryOptionsCell.ErrorLabelText": (
        "Delivery times cannot be shown right now", "לא ניתן להציג כרגע את זמני המשלוח"),
})

# The Brenmoor checkout summary page: its texts, its section titles in the brand's colour, the
# muted amount titles, the bold total, the radio rings and the brand's continue bar.
WRITTEN.update({
    "Purchase.NavigationBarTitleForSummary": ("Order summary", "סיכום הזמנה"),
    "Purchase.BrenmoorSummaryVC.HeaderTitleLabel": ("Your order", "ההזמנה שלך"),
    "Purchase.BrenmoorSummaryVC.SummarySectionTitle": ("Price summary", "סיכום מחיר"),
    "Purchase.BrenmoorSummaryVC.PriceLabel": ("Products", "מוצרים"),
    "Purchase.BrenmoorSummaryVC.DiscountLabel": ("Discount", "הנחה"),
    "Purchase.BrenmoorSummaryVC.ShippingLabel": ("Delivery", "משלוח"),
    "Purchase.BrenmoorSummaryVC.TotalLabel": ("Total to pay", "סה\"כ לתשלום"),
    "Purchase.BrenmoorSummaryVC.ShippingSectionLabel": ("Delivery and payment", "משלוח ותשלום"),
    "Purchase.BrenmoorSummaryVC.AddCommentPlaceholder": ("A note for the picker (optional)",
                                                        "הערה למלקט (לא חובה)"),
    "Purchase.BrenmoorSummaryVC.IfNotInStockLabel": ("If a product is out of stock", "אם מוצר חסר במלאי"),
    "Purchase.BrenmoorSummaryVC.ContactAboutAlternativeLabel": ("Call me to choose an alternative",
                                                               "התקשרו אליי לבחירת מוצר חלופי"),
    "Purchase.BrenmoorSummaryVC.NotContactAboutAlternativeLabel": ("Pick a similar product, no need to call",
                                                                  "בחרו מוצר דומה, אין צורך להתקשר"),
    "Purchase.BrenmoorSummaryVC.DoNotProvideAlternativeLabel": ("Leave the product out", "אל תספקו מוצר חלופי"),
    "Purchase.BrenmoorSummaryVC.BottomContinueButtonText": ("Place order", "ביצוע הזמנה"),
    "Purchase.BrenmoorSummaryVC.BottomContinueButtonLoadingText": ("Placing your order", "ההזמנה נשלחת"),
})
THEME_WRITTEN.update({
    "Purchase.BrenmoorSummaryScreen.RetailerImage": "logo",
    "Purchase.BrenmoorSummaryScreen.HeaderTitleTextColor": "$Colors.Text",
    "Purchase.BrenmoorSummaryScreen.HeaderTitleTextFont": "$Fonts.Title",
    "Purchase.BrenmoorSummaryScreen.SummarySectionLabelTextColor": "$Colors.Brand",
    "Purchase.BrenmoorSummaryScreen.DeliverySectionLabelTextColor": "$Colors.Brand",
    "Purchase.BrenmoorSummaryScreen.PriceTitleLabelTextColor": "$Colors.TextMuted",
    "Purchase.BrenmoorSummaryScreen.DiscountTitleLabelTextColor": "$Colors.TextMuted",
    "Purchase.BrenmoorSummaryScreen.ShippingTitleLabelTextColor": "$Colors.TextMuted",
    "Purchase.BrenmoorSummaryScreen.PriceTitleLabelTextFont": "$Fonts.Body",
    "Purchase.BrenmoorSummaryScreen.DiscountTitleLabelTextFont": "$Fonts.Body",
    "Purchase.BrenmoorSummaryScreen.ShippingTitleLabelTextFont": "$Fonts.Body",
    "Purchase.BrenmoorSummaryScreen.SummarySectionLabelTextFont": "$Fonts.Heading",
    "Purchase.BrenmoorSummaryScreen.DeliverySectionLabelTextFont": "$Fonts.Heading",
    "Purchase.BrenmoorSummaryScreen.PriceValueLabelTextFont": "$Fonts.Body",
    "Purchase.BrenmoorSummaryScreen.DiscountValueLabelTextFont": "$Fonts.Body",
    "Purchase.BrenmoorSummaryScreen.DiscountValueLabelTextColor": "$Colors.Error",
    "Purchase.BrenmoorSummaryScreen.ShippingValueLabelTextFont": "$Fonts.Body",
    "Purchase.BrenmoorSummaryScreen.TotalTitleLabelTextFont": "$Fonts.Heading",
    "Purchase.BrenmoorSummaryScreen.TotalValueLabelTextFont": "$Fonts.Heading",
    "Purchase.BrenmoorSummaryScreen.DeliverAddressLabelTextFont": "$Fonts.Body",
    "Purchase.BrenmoorSummaryScreen.DeliveryCreditCardLabelTextFont": "$Fonts.Body",
    "Purchase.BrenmoorSummaryScreen.IfNotInStockTitleLabelTextFont": "$Fonts.Heading",
    "Purchase.BrenmoorSummaryScreen.ContactAboutAlternativeVariantsLabelTextFont": "$Fonts.Body",
    "Purchase.BrenmoorSummaryScreen.ContactAboutAlternativeVariantsLabelTextColor": "$Colors.Text",
    "Purchase.BrenmoorSummaryScreen.DoNotProvideAlternativeProductsLabelTextFont": "$Fonts.Body",
    "Purchase.BrenmoorSummaryScreen.DoNotProvideAlternativeProductsLabelTextColor": "$Colors.Text",
    "Purchase.BrenmoorSummaryScreen.ButtonSelectionChosenImage": "radioOn",
    "Purchase.BrenmoorSummaryScreen.ButtonSelectionDefaultImage": "radioOff",
    "Purchase.BrenmoorSummaryScreen.BottomContinueButtonBackgroundColor": "$Colors.Brand",
    "Purchase.BrenmoorSummaryScreen.BottomContinueButtonTextColor": "$Colors.OnBrand",
    "Purchase.BrenmoorSummaryScreen.BottomContinueButtonTextFont": "$Fonts.Heading",
})


def languages():
    files = {"Brenmoor-en": {}, "Brenmoor-he": {}, "Standard-en": {}, "Standard-he": {}}
    for path in key_paths("Text"):
        first = "Standard" if path.startswith("General.") else "Brenmoor"
        en, he = WRITTEN.get(path, (english(path), hebrew(path)))
        put(files[first + "-en"], path, en)
        put(files[first + "-he"], path, he)
    for path, (en, he) in list(METADATA_TEXTS.items()) + list(UNLISTED_TEXTS.items()):
        put(files["Brenmoor-en"], path, en)
        put(files["Brenmoor-he"], path, he)
    files["Brenmoor-en"].setdefault("Root", {})["Retailer"] = "Brenmoor"
    files["Brenmoor-he"].setdefault("Root", {})["Retailer"] = "ברנמור"
    return files


# --- Drawable, font ---------------------------------------------------------------------------

def store_map_pdf():
    content = b"0.04 0.43 0.31 rg 4 4 40 24 re f 0.96 0.64 0 rg 30 18 8 8 re f"
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 48 32] /Contents 4 0 R >>",
               b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"]
    pdf, offsets = b"%PDF-1.4\n", []
    for number, body in enumerate(objects, 1):
        offsets.append(len(pdf))
        pdf += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(pdf)
    pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    pdf += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    pdf += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return pdf


def write(relative, data):
    path = os.path.join(OUT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
        f.write(data)


def draw_banner(folder):
    """The promotion banner, with its texts, by make-banner-images of a build of the project."""
    import glob
    import subprocess
    tools = sorted(glob.glob(os.path.join(ROOT, "build", "*", "tools", "make-banner-images")))
    if not tools:
        print("make-resource-fixtures: no build has make-banner-images; the promotion banner is kept as it is")
        return
    subprocess.run([tools[0], folder], check=True)


def main():
    global OUT
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1].startswith("-")):
        sys.exit("usage: make-resource-fixtures.py [out folder]")
    if len(sys.argv) == 2:
        OUT = os.path.abspath(sys.argv[1])
    write("Themes/Brenmoor.json", json.dumps(brenmoor_theme(), ensure_ascii=False, indent=1, sort_keys=True) + "\n")
    write("Themes/Kartova.json", json.dumps(base_theme(), ensure_ascii=False, indent=1, sort_keys=True) + "\n")
    for name, document in languages().items():
        write("Languages/%s.json" % name, json.dumps(document, ensure_ascii=False, indent=1, sort_keys=True) + "\n")
    theme_images.write_all(os.path.join(OUT, "Images"))
    draw_banner(os.path.join(OUT, "Images"))
    write("Drawables/store-map.pdf", store_map_pdf())
    font = os.path.join(OUT, "Fonts", "BrenmoorSans-Bold.ttf")
    os.makedirs(os.path.dirname(font), exist_ok=True)
    if os.path.lexists(font):
        os.remove(font)
    # A copy, not a link: the backend never serves a file that a link leads out of its folder to.
    shutil.copyfile(FONT_SOURCE, font)


if __name__ == "__main__":
    main()
