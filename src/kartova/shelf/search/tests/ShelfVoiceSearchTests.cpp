#include "kartova/shelf/search/tests/ShelfSearchInputTest.hpp"

#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/shelfparts/search/VoiceManager.hpp"
#include "kartova/shelf/search/VoicePermissionView.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"

#include "speech/AudioEngine.hpp"
#include "speech/AudioSession.hpp"
#include "speech/SpeechRecognizer.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

namespace kartova {
namespace {

class ShelfVoiceSearchTest : public test::ShelfSearchInputTest {
protected:
    void grantBoth() {
        speech::AudioSession::sharedInstance().setRecordPermission(speech::AudioSession::RecordPermission::granted);
        speech::SpeechRecognizer::setAuthorizationStatus(speech::SpeechAuthorizationStatus::authorized);
    }
};

TEST_F(ShelfVoiceSearchTest, SpokenWordsSearchTheShelfAndShowInTheField) {
    grantBoth();
    const auto shelf = showFirstShelf();
    const auto word = firstWordOf(3);
    // Spoken with a direction mark, as recognisers of right-to-left languages may give it.
    speech::Microphone::shared().speak(3, 0.5);
    speech::SpeechRecognizer::scriptUtterance({{{0.3, "\u200F" + word}}, std::nullopt});
    shelf->didPressShelfVoiceButton();
    advance(0.1);
    drain();
    ASSERT_EQ(shelf->speechRecognitonManager->state(), VoiceManagerState::shelf);
    advance(0.35);
    finishSearch();
    const auto provider = shelf->dataManager.shelfProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->type, ShelfProviderType::Search);
    for (const auto& id : shownIds(*shelf)) EXPECT_TRUE(productMatches(id, word)) << id << " for " << word;
    // The manager hands the words over lower-cased.
    EXPECT_EQ(shelf->searchField->text(), lower(word));
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::voiceSearchState);

    // Leaving voice search from the bar's arrow empties the field and restores the bar.
    shelf->stopRecognizing();
    shelf->finishVoiceSearchMode();
    EXPECT_EQ(shelf->searchField->text(), "");
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::normalState);
    EXPECT_FALSE(speech::AudioSession::sharedInstance().isActive());
}

TEST_F(ShelfVoiceSearchTest, ARecordingThatHeardNothingLeavesTheEarlierText) {
    grantBoth();
    const auto shelf = showFirstShelf();
    shelf->searchField->setText("typed before");
    shelf->didPressShelfVoiceButton();
    advance(0.1);
    drain();
    ASSERT_EQ(shelf->speechRecognitonManager->state(), VoiceManagerState::shelf);
    // Listening: the field is emptied for the voice placeholder.
    EXPECT_EQ(shelf->searchField->text(), "");
    advance(1);  // silence ends the recording
    EXPECT_EQ(shelf->speechRecognitonManager->state(), VoiceManagerState::stopped);
    EXPECT_EQ(shelf->searchField->text(), "typed before");
}

TEST_F(ShelfVoiceSearchTest, FirstUseShowsThePromptWhoseAcceptStartsListening) {
    const auto shelf = showFirstShelf();
    shelf->didPressShelfVoiceButton();
    drain();
    ASSERT_NE(shelf->voicePermissionView, nullptr);
    EXPECT_EQ(ui::BannerPresenter::shared().current(), shelf->voicePermissionView.get());
    advance(0.5);
    EXPECT_EQ(shelf->speechRecognitonManager->state(), VoiceManagerState::stopped);

    shelf->voicePermissionView->acceptButtonPressed();
    drain();
    advance(0.2);
    drain();
    EXPECT_EQ(speech::AudioSession::sharedInstance().recordPermission(), speech::AudioSession::RecordPermission::granted);
    EXPECT_EQ(shelf->speechRecognitonManager->state(), VoiceManagerState::shelf);
    advance(1);
    EXPECT_NE(ui::BannerPresenter::shared().current(), shelf->voicePermissionView.get());
}

TEST_F(ShelfVoiceSearchTest, ThePromptsPicturesKeepTheirProportions) {
    const auto shelf = showFirstShelf();
    shelf->didPressShelfVoiceButton();
    drain();
    ASSERT_NE(shelf->voicePermissionView, nullptr);
    const auto& prompt = *shelf->voicePermissionView;
    // The microphone fills its square frame; the arrow is fitted into its own.
    for (const auto& [name, picture] : {std::pair{"microphone", prompt.microphoneImage},
                                        std::pair{"arrow", prompt.arrowImage}}) {
        SCOPED_TRACE(name);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->image(), nullptr);
        const auto drawn = picture->imageRect();
        const auto source = picture->image()->size();
        ASSERT_GT(drawn.size.height, 0);
        ASSERT_GT(source.height, 0);
        EXPECT_NEAR(drawn.size.width / drawn.size.height, source.width / source.height, 0.02);
        EXPECT_GE(drawn.size.height, 20);
        // Drawn inside the banner, not past its frame.
        const auto frame = picture->frame();
        EXPECT_GE(drawn.origin.x, 0);
        EXPECT_LE(drawn.origin.x + drawn.size.width, frame.size.width + 0.5);
        EXPECT_LE(drawn.origin.y + drawn.size.height, frame.size.height + 0.5);
    }
}

// The prompt's arrow closes the banner at the screen's foot, so it shows the same downward
// chevron that folds the rich-content panel away, not some other picture of the theme.
TEST_F(ShelfVoiceSearchTest, ThePromptsArrowShowsTheClosingChevron) {
    const auto prompt = VoicePermissionView::loadFromNib();
    ASSERT_NE(prompt->arrowImage, nullptr);
    const auto shown = prompt->arrowImage->image();
    const auto chevron = ResourceManager::shared().UIImageBy(keys::theme::RichContent::minimizeButtonImage, false);
    const auto other = ResourceManager::shared().UIImageBy(keys::theme::VoicePermissionView::microphoneImage, false);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(chevron, nullptr);
    ASSERT_NE(other, nullptr);
    const auto same = [](const ui::Image& a, const ui::Image& b) {
        return a.pixelWidth() == b.pixelWidth() && a.pixelHeight() == b.pixelHeight() && a.pixels() == b.pixels();
    };
    ASSERT_FALSE(same(*chevron, *other)) << "the comparison tells pictures apart";
    EXPECT_TRUE(same(*shown, *chevron));
}

TEST_F(ShelfVoiceSearchTest, ThePromptRunsTheReadingWayWithItsTextAsItIsSet) {
    for (const auto* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const bool rightToLeft = std::string(language) == "he";
        const auto prompt = VoicePermissionView::loadFromNib();
        const auto width = prompt->bounds().size.width;
        const auto microphone = prompt->microphoneImage->frame();
        const auto title = prompt->title->frame();
        const auto accept = prompt->acceptButton->frame();
        const auto cancel = prompt->cancelButton->frame();
        // Every part inside the banner, none over another.
        for (const auto& frame : {microphone, title, accept, cancel, prompt->arrowImage->frame()}) {
            EXPECT_GE(frame.minX(), 0);
            EXPECT_LE(frame.maxX(), width + 0.5);
        }
        EXPECT_FALSE(microphone.intersects(title));
        EXPECT_FALSE(accept.intersects(cancel));
        // The microphone and the accept button open the row on the reading side, at its margin.
        if (rightToLeft) {
            EXPECT_GE(microphone.minX(), title.maxX());
            EXPECT_GE(accept.minX(), cancel.maxX());
            EXPECT_NEAR(microphone.maxX(), width - 16, 0.5);
            EXPECT_NEAR(accept.maxX(), width - 16, 0.5);
        } else {
            EXPECT_GE(title.minX(), microphone.maxX());
            EXPECT_GE(cancel.minX(), accept.maxX());
            EXPECT_NEAR(microphone.minX(), 16, 0.5);
            EXPECT_NEAR(accept.minX(), 16, 0.5);
        }
        // The explanation keeps its right alignment in both languages.
        EXPECT_EQ(prompt->title->textAlignment(), ui::TextAlignment::right);
        EXPECT_EQ(prompt->title->text(),
                  ResourceManager::shared().LocalizedStringBy(keys::text::VoicePermissionView::titleLabelText));
    }
}

TEST_F(ShelfVoiceSearchTest, RefusingTheMicrophoneInThePromptHidesItWithoutAskingForSpeech) {
    const auto shelf = showFirstShelf();
    speech::AudioSession::sharedInstance().setRecordPermissionAnswer(false);
    shelf->didPressShelfVoiceButton();
    drain();
    ASSERT_NE(shelf->voicePermissionView, nullptr);
    shelf->voicePermissionView->acceptButtonPressed();
    drain();
    advance(1);
    EXPECT_EQ(speech::SpeechRecognizer::authorizationStatus(), speech::SpeechAuthorizationStatus::notDetermined);
    EXPECT_EQ(shelf->speechRecognitonManager->state(), VoiceManagerState::stopped);
    EXPECT_NE(ui::BannerPresenter::shared().current(), shelf->voicePermissionView.get());
}

TEST_F(ShelfVoiceSearchTest, WordsWaitForTheSearchFieldOnlyAWhile) {
    for (const auto& [name, fieldAfter, lands] : {std::tuple{"field comes soon", 1.0, true},
                                                  std::tuple{"field comes much later", 6.0, false}}) {
        SCOPED_TRACE(name);
        // A screen whose interface is not built yet has no field.
        const auto shelf = std::make_shared<ShelfViewController>();
        ASSERT_EQ(shelf->searchField, nullptr);
        shelf->detectProduct("milk");
        advance(fieldAfter);
        shelf->searchField = ui::View::make<ShelfViewControllerSearchTextField>(ui::Rect{0, 0, 200, 36});
        advance(1.0);
        EXPECT_EQ(shelf->searchField->text(), lands ? "milk" : "");
    }
}

}  // namespace
}  // namespace kartova
