/*
 * Drives the home screen's task, settings, language, collection and credits panels by tapping
 * scene paths, then checks labels, pictures, node flags and stored values. Each test calls Open
 * twice: the first makes the engine whose stores can be seeded, the second restarts on the same
 * rows, so the home comes up with today's sign-in claimed and no panel in the way. Waits after
 * taps give the animations time to end before the next tap or check.
 */
#include "HomeFixture.h"
#include "engine/audio/AudioPlayer.h"
#include "services/AudioManager.h"
#include "services/DataManager.h"

namespace sn::test {
namespace {

std::string Picture(HomeTest& t, const std::string& path) {
    Node* n = t.Find(path);
    Image* img = n ? n->GetComponent<Image>() : nullptr;
    return img ? img->sprite.texture : "<none>";
}

TEST_F(HomeTest, AFinishedTaskPaysOnceAndASkipAfterAWatchedAdFinishesAnother) {
    Open();
    SignedInToday();
    // Three purchases are the whole goal of task 4, which makes it claimable as soon as the home
    // opens.
    prefs().SetInt("Purchase", 3);
    prefs().SetInt("Coin", 10);
    Open();
    Tap("DailyBar/Tasks");
    Seconds(0.6);
    ASSERT_TRUE(Shown("Task"));
    Tap("DailyBar/Settings");  // under the overlay while a panel is open
    EXPECT_FALSE(Find("Set")->ActiveSelf());
    // List entries are named from 1 and the reward array counts from 0, so entry 4 pays
    // dailyReward[3].
    const int reward = DataManager::instance->dailyReward[3];
    // The ready task leads the list; claimed, it goes to the bottom under its cover.
    EXPECT_EQ(Find("Task/List/4")->SiblingIndex(), 0);
    EXPECT_EQ(Label("Task/List/4/Count"), "3/3");
    Tap("Task/List/4/Get");
    Seconds(0.1);
    EXPECT_EQ(Coins(), 10 + reward);
    EXPECT_EQ(Label("Safe/CoinBar/CoinText"), std::to_string(10 + reward));
    EXPECT_TRUE(Find("Task/List/4/Mask")->ActiveSelf());
    EXPECT_EQ(Find("Task/List/4")->SiblingIndex(), 3);
    Tap("Task/List/4/Mask");  // where the claim button was
    Seconds(0.1);
    // A second payment would make this 10 + 2 * reward.
    EXPECT_EQ(Coins(), 10 + reward);

    // "Skip" on the levels task, with the ad watched to the end.
    ASSERT_TRUE(AdReady());
    EXPECT_EQ(Label("Task/List/1/Count"), "0/10");
    Tap("Task/List/1/Skip");
    // The simulated ad counts down for 2 s, so 3 s covers it and the reward that follows.
    Seconds(3.0);
    EXPECT_EQ(prefs().GetInt("Levels", 0), 10);
    EXPECT_EQ(Label("Task/List/1/Count"), "10/10");
    // Skipping fills the counter up to its goal of 10 and leaves the reward to be claimed with
    // this button.
    EXPECT_TRUE(Find("Task/List/1/Get")->ActiveSelf());
    EXPECT_EQ(Label("Task/List/3/Count"), "1/5");  // the ad itself counts
    EXPECT_TRUE(Find("DailyBar/Tasks/RedPoint")->ActiveSelf());
}

TEST_F(HomeTest, TheTogglesStoreTheirSettingAndShowItAgainAfterARestart) {
    Open();
    SignedInToday();
    Open();
    Tap("DailyBar/Settings");
    Seconds(2.0);  // the continue button slides in, then the four buttons fan out
    for (const char* member : {"Set/Sound", "Set/Music", "Set/Vibration", "Set/Language"})
        EXPECT_TRUE(Find(member)->ActiveSelf()) << member;
    EXPECT_EQ(Picture(*this, "Set/Music/Face"), "Icon_MusicOn");
    Tap("Set/Music");
    Tap("Set/Vibration");
    // The fallback is 1, so reading 0 proves that the tap stored the setting; a missing key would
    // read as on.
    EXPECT_EQ(prefs().GetInt("Music", 1), 0);
    EXPECT_EQ(prefs().GetInt("Vibrations", 1), 0);
    EXPECT_EQ(AudioManager::Instance->MusicPlayer->Volume(), 0.0f);
    EXPECT_EQ(Picture(*this, "Set/Music/Face"), "Icon_MusicOff");

    // The new engine shares only the stored rows with the old one, so the icons below can only
    // come from what was saved.
    Open();
    Tap("DailyBar/Settings");
    Seconds(2.0);
    EXPECT_EQ(Picture(*this, "Set/Music/Face"), "Icon_MusicOff");
    EXPECT_EQ(Picture(*this, "Set/Vibration/Face"), "Icon_VibrationOff");
    EXPECT_EQ(Picture(*this, "Set/Sound/Face"), "Icon_SoundOn");
    Tap("Set/Music");
    EXPECT_EQ(AudioManager::Instance->MusicPlayer->Volume(), 1.0f);  // full volume, not the start-up 0.3
    Tap("Set/Continue");
    EXPECT_FALSE(Find("Set")->ActiveSelf());
    // The button's own flag is checked, not just its parent's: closing has to switch off the
    // fanned-out buttons too.
    EXPECT_FALSE(Find("Set/Music")->ActiveSelf());
}

TEST_F(HomeTest, ChoosingALanguageRelabelsTheScreenAndClosingTheChooserRenamesTheTasks) {
    Open();
    SignedInToday();
    Open();
    EXPECT_EQ(Label("Task/Title"), "Daily tasks");
    Tap("DailyBar/Settings");
    Seconds(2.0);
    Tap("Set/Language");
    ASSERT_TRUE(Find("SelectLanguage")->ActiveSelf());
    EXPECT_TRUE(Find("SelectLanguage/En/Hook")->ActiveSelf());
    Tap("SelectLanguage/Cn");
    run->Frame();
    // Chinese is stored as 0; the fallback 1 would show up here if nothing had been written.
    EXPECT_EQ(prefs().GetInt("CurrentLanguage", 1), 0);
    EXPECT_EQ(Label("Task/Title"), "每日任务");
    EXPECT_EQ(Label("Set/Continue/Label"), "继续");
    EXPECT_TRUE(Find("SelectLanguage/Cn/Hook")->ActiveSelf());
    EXPECT_FALSE(Find("SelectLanguage/En/Hook")->ActiveSelf());
    EXPECT_EQ(Picture(*this, "SelectLanguage/Cn/Flag"), "Flag_Chinese");
    EXPECT_EQ(DataManager::instance->dailyTasks[0], "Completed 10 levels");  // until the chooser closes
    Tap("SelectLanguage/Confirm");
    EXPECT_FALSE(Find("SelectLanguage")->ActiveSelf());
    Tap("Set/Continue");
    // The daily bar takes no taps while the overlay covers it, so the next tap has to wait for the
    // fade.
    Seconds(0.6);  // the overlay fades out
    Tap("DailyBar/Tasks");
    Seconds(0.6);
    EXPECT_EQ(Label("Task/List/1/Title"), "完成10次关卡");
}

TEST_F(HomeTest, OpeningTheCollectionClearsItsRedPointAndShowsTheWonIllustrations) {
    Open();
    SignedInToday();
    prefs().SetInt("Illustrations", 1);
    // This flag lights the red point on the next start; the count of 1 above unlocks only the
    // first illustration.
    engine->Saves().WriteBool("IsIll", true);
    Open();
    EXPECT_TRUE(Find("DailyBar/Collection/RedPoint")->ActiveSelf());
    Tap("DailyBar/Collection");
    run->Frame();
    EXPECT_FALSE(Find("DailyBar/Collection/RedPoint")->ActiveSelf());
    // With true as the fallback, false means the flag was stored as cleared and not merely left
    // out.
    EXPECT_FALSE(engine->Saves().ReadBool("IsIll", true));
    EXPECT_EQ(Picture(*this, "Illustrations/Grid/1/Picture"), "Illustration_1");
    EXPECT_FALSE(Find("Illustrations/Grid/1/Lock")->ActiveSelf());
    EXPECT_EQ(Picture(*this, "Illustrations/Grid/2/Picture"), "Silhouette_2");
    EXPECT_TRUE(Find("Illustrations/Grid/2/Lock")->ActiveSelf());
    Tap("Illustrations/Close");
    EXPECT_FALSE(Find("Illustrations")->ActiveSelf());
}

TEST_F(HomeTest, TheSettingsOpenTheCreditsWhichPageThroughTheNoticeAndCloseBackToTheSettings) {
    Open();
    SignedInToday();
    Open();
    Tap("DailyBar/Settings");
    Seconds(2.0);
    Tap("Set/Credits");
    ASSERT_TRUE(Find("CreditsPanel")->ActiveSelf());
    const std::string first = Label("CreditsPanel/Body");
    EXPECT_NE(first.find("CC-BY 4.0"), std::string::npos) << first;
    const std::string page = Label("CreditsPanel/Page");
    // A match at position 0 means the label starts with "1/"; what follows is the page count, so
    // "1/4" would give last = "4".
    ASSERT_EQ(page.rfind("1/", 0), 0u) << page;
    const std::string last = page.substr(2);
    Tap("CreditsPanel/Previous");  // nothing before the first page
    EXPECT_EQ(Label("CreditsPanel/Page"), page);
    Tap("CreditsPanel/Next");
    EXPECT_EQ(Label("CreditsPanel/Page"), "2/" + last);
    EXPECT_NE(Label("CreditsPanel/Body"), first);
    // From page 2, twenty taps reach the end of up to 22 pages; the surplus taps must stay on the
    // last page.
    for (int i = 0; i < 20; ++i) Tap("CreditsPanel/Next");
    EXPECT_EQ(Label("CreditsPanel/Page"), last + "/" + last);
    EXPECT_NE(Label("CreditsPanel/Body").find("The zlib licence"), std::string::npos);
    Tap("CreditsPanel/Close");
    EXPECT_FALSE(Find("CreditsPanel")->ActiveSelf());
    EXPECT_TRUE(Find("Set")->ActiveSelf());
}

}  // namespace
}  // namespace sn::test
