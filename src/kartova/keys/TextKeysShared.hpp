#pragma once

// Text keys shared by many screens: general words, popup buttons, the banner title and the
// supporting views.

namespace kartova::keys::text {

struct General {
    struct Conjunctions {
        static constexpr const char* or_ = "General.Conjunctions.Or";

    private:
        static constexpr const char* path = "General.Conjunctions.";
    };

    struct Alerts {
        static constexpr const char* doneButtonTitle = "General.Alerts.DoneButtonTitle";

    private:
        static constexpr const char* path = "General.Alerts.";
    };

    struct Prepositions {
        static constexpr const char* As = "General.Prepositions.As";
        static constexpr const char* to = "General.Prepositions.To";

    private:
        static constexpr const char* path = "General.Prepositions.";
    };

    struct Measurements {
        static constexpr const char* kgShorty = "General.Measurements.KgShorty";
        static constexpr const char* literShortly = "General.Measurements.LiterShortly";
        static constexpr const char* lbsShortly = "General.Measurements.LbsShortly";
        static constexpr const char* unit = "General.Measurements.Unit";

    private:
        static constexpr const char* path = "General.Measurements.";
    };
};

struct KovaPopup {
    static constexpr const char* acceptButtonTitleOk = "KovaPopup.AcceptButtonTitleOk";
    static constexpr const char* cancelButtonTitleCancel = "KovaPopup.CancelButtonTitleCancel";
};

struct KovaViewController {
    static constexpr const char* statusLineMessageTitle =
        "KovaViewController.StatusLineMessageTitle";
};

struct SupportingViews {
    struct ImagePicker {
        static constexpr const char* snapPhoto = "SupportingViews.ImagePicker.SnapPhoto";
        static constexpr const char* orVideo = "SupportingViews.ImagePicker.OrVideo";
        static constexpr const char* selectItemsPt1 = "SupportingViews.ImagePicker.SelectItemsPt1";
        static constexpr const char* selectItemsPt2 = "SupportingViews.ImagePicker.SelectItemsPt2";
        static constexpr const char* singleSelectionLabel =
            "SupportingViews.ImagePicker.SingleSelectionLabel";
        static constexpr const char* cancel = "SupportingViews.ImagePicker.Cancel";
    };

    struct ScalledCollectionView {
        static constexpr const char* LabelText = "SupportingViews.ScalledCollectionView.LabelText";
        static constexpr const char* delete_ = "SupportingViews.ScalledCollectionView.Delete";
        static constexpr const char* deleteAll = "SupportingViews.ScalledCollectionView.DeleteAll";
        static constexpr const char* loading = "SupportingViews.ScalledCollectionView.Loading";
    };

    struct BasketView {
        static constexpr const char* cartNameLabel = "SupportingViews.BasketView.CartNameLabel";
        static constexpr const char* productsCountSingle =
            "SupportingViews.BasketView.ProductsCountSingle";
        static constexpr const char* productsCountPlural =
            "SupportingViews.BasketView.ProductsCountPlural";
    };

    struct DatePickerView {
        static constexpr const char* next = "SupportingViews.DatePickerView.Next";
        static constexpr const char* done = "SupportingViews.DatePickerView.DialogDoneButton";
        static constexpr const char* cancel = "SupportingViews.DatePickerView.DialogCancelButton";
    };

    struct MaterialLikeTextField {
        static constexpr const char* errorText = "SupportingViews.MaterialLikeTextField.ErrorText";
    };
};

}  // namespace kartova::keys::text
