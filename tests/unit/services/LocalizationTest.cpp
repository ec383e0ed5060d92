/*
 * Checks the choice of language, the relabelling of texts, the name lists that follow the
 * language, and the phrase files behind them. Localization acts as soon as it is created: it reads
 * the stored language and fills in the texts that already exist, so several tests need no frame.
 * Later switches go through SetLanguage or SetLanguageIsChinese, and the data holder's lists
 * change when its Languages is called. The parser tests use PhraseTable alone, and the last test
 * compares the two shipped tables.
 */
#include <cstdlib>

#include <gmock/gmock.h>

#include "TestPaths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "services/DataManager.h"
#include "services/Localization.h"
#include "services/PhraseTable.h"
#include "unit/state/StateFixture.h"

namespace sn::test {
namespace {

struct LocalizationTest : StateTest {
    Localization* Make() { return scene().CreateNode("Localization")->AddComponent<Localization>(); }
};

TEST_F(LocalizationTest, AFirstLaunchRunsInEnglish) {
    Node* label = scene().CreateNode("Label");
    Text* t = label->AddComponent<Text>();
    // The term is set before the Localization exists, so creating it must relabel texts already in
    // the scene.
    t->term = "home.play";
    Localization* l = Make();
    EXPECT_EQ(Localization::Instance, l);
    // Nothing is stored here, and the default is English; a stored number out of range gives
    // Chinese instead, as the next test shows.
    EXPECT_EQ(l->languageIsChinese, Language::EN);
    EXPECT_EQ(l->CurrentLanguage(), "English");
    EXPECT_EQ(t->text, "Play");
}

TEST_F(LocalizationTest, StoredChoicesAndOutOfRangeValues) {
    struct Case {
        int stored;
        Language expected;
        const char* package;
    };
    for (const Case c : {Case{0, Language::CN, "Chinese"}, Case{1, Language::EN, "English"},
                         Case{5, Language::CN, "Chinese"}, Case{-1, Language::CN, "Chinese"}}) {
        prefs().SetInt("CurrentLanguage", c.stored);
        Localization* l = Make();
        EXPECT_EQ(l->languageIsChinese, c.expected) << c.stored;
        EXPECT_EQ(l->CurrentLanguage(), c.package) << c.stored;
        engine.Destroy(&l->GetNode());
        // Destruction takes effect in the frame. Without it the next Make would find the old
        // instance still set and remove itself as a later copy.
        run.Frame();
        EXPECT_EQ(Localization::Instance, nullptr);
    }
}

TEST_F(LocalizationTest, ALaterCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
    Localization* first = Make();
    Localization* second = Make();
    EXPECT_EQ(Localization::Instance, first);
    run.Frame();
    engine.scenes.LoadNow("Game");
    EXPECT_EQ(Localization::Instance, first);
    EXPECT_EQ(engine.FindAll<Localization>(true).size(), 1u);
    (void)second;
}

TEST_F(LocalizationTest, SwitchingByNameRelabelsAndNewScenesFollow) {
    Localization* l = Make();
    Text* t = scene().CreateNode("Label")->AddComponent<Text>();
    t->term = "task.title";
    // Placeholder text that the phrase must replace; the label without a term keeps its own.
    t->text = "scene text";
    Text* plain = scene().CreateNode("Plain")->AddComponent<Text>();
    plain->text = "no term";
    ASSERT_TRUE(l->SetLanguage("Chinese"));
    EXPECT_EQ(t->text, "每日任务");
    EXPECT_EQ(plain->text, "no term");
    // An unknown name is refused with one warning, and the current language stays.
    EXPECT_FALSE(l->SetLanguage("Klingon"));
    EXPECT_EQ(l->CurrentLanguage(), "Chinese");
    EXPECT_EQ(WarningsContaining("Klingon"), 1u);

    // This label is created after the switch and starts without text, so its phrase can only come
    // from the handling of new scenes.
    engine.scenes.Register(
        3, "Other", [](Scene& s) { s.CreateNode("L")->AddComponent<Text>()->term = "settings.music"; });
    engine.scenes.LoadNow("Other");
    run.Frame();
    Text* fresh = engine.scenes.Active()->Find("L")->GetComponent<Text>();
    EXPECT_EQ(fresh->text, "音乐");
}

TEST_F(LocalizationTest, FailDisablesTheButtonAndShowsItsLastChild) {
    Localization* l = Make();
    Node* b = scene().CreateNode("Btn");
    auto* btn = b->AddComponent<Button>();
    b->CreateChild("a");
    Node* last = b->CreateChild("b");
    // The last child starts hidden, so finding it active afterwards is the work of Fail.
    last->SetActive(false);
    l->button = b;
    l->Fail();
    EXPECT_FALSE(btn->interactable);
    EXPECT_TRUE(last->ActiveSelf());
}

TEST_F(LocalizationTest, NamesFollowTheLanguageAndArLeavesThemAlone) {
    Localization* l = Make();
    auto* data = scene().CreateNode("Data")->AddComponent<DataManager>();
    l->SetLanguageIsChinese(Language::EN);
    data->Languages();
    EXPECT_EQ(data->dailyTasks[0], "Completed 10 levels");
    EXPECT_EQ(data->twoName[7], "small cabinet");
    EXPECT_EQ(data->fourName[1], "flower");
    EXPECT_EQ(data->fiveName[5], "wall decoration");
    const auto english = data->threeName;
    // A second call in the same language must replace the lists, not append to them.
    data->Languages();
    EXPECT_EQ(data->threeName, english);

    l->SetLanguageIsChinese(Language::CN);
    data->Languages();
    EXPECT_EQ(data->dailyTasks[3], "购买3件商品");
    EXPECT_EQ(data->twoName[7], "小木屋");
    EXPECT_EQ(data->fourName[1], "盆栽");
    EXPECT_EQ(data->fiveName[5], "飘窗");
    EXPECT_EQ(data->oneName[10], "地毯");

    l->SetLanguageIsChinese(Language::AR);
    // No names are set for this language, so the Chinese ones from the call before remain.
    data->Languages();
    EXPECT_EQ(data->twoName[7], "小木屋");
    const std::vector<size_t> sizes = {data->dailyTasks.size(), data->oneName.size(),  data->twoName.size(),
                                       data->threeName.size(),  data->fourName.size(), data->fiveName.size()};
    // The sizes are checked after all the switches, so an entry lost or added by any of them would
    // show here.
    EXPECT_EQ(sizes, (std::vector<size_t>{4, 11, 20, 22, 15, 15}));
}

TEST(PhraseTableParse, EntriesEscapesAndContinuations) {
    PhraseTable t;
    // Of four entries only "a" becomes a phrase: the header with its empty msgid, the fuzzy "b"
    // and the untranslated "c" are left out. The two quoted lines of "a" are joined without a
    // separator, so the line break comes from its \n escape.
    ASSERT_TRUE(t.Parse(R"(# comment
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgid "a"
msgstr "one \"quoted\"\n"
"and more"

#, fuzzy
msgid "b"
msgstr "unsure"

msgid "c"
msgstr ""
)",
                        "t.po"));
    ASSERT_NE(t.Find("a"), nullptr);
    EXPECT_EQ(*t.Find("a"), "one \"quoted\"\nand more");
    EXPECT_EQ(t.Find("b"), nullptr);
    EXPECT_EQ(t.Find("c"), nullptr);
    EXPECT_EQ(t.Size(), 1u);
}

TEST(PhraseTableParse, AMalformedFileKeepsWhatCameBefore) {
    std::vector<std::string> lines;
    SetLogSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    PhraseTable t;
    // The quote opened on the fourth line is never closed. Parsing fails there, but "a" was
    // complete by then and stays usable.
    EXPECT_FALSE(t.Parse("msgid \"a\"\nmsgstr \"A\"\n\nmsgid \"b\nmsgstr \"B\"\n", "bad.po"));
    EXPECT_NE(t.Find("a"), nullptr);
    // Counted before the load of the missing file below, so it covers the parse alone.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("bad.po:4"), std::string::npos);
    PhraseTable missing;
    EXPECT_FALSE(missing.Load("/nonexistent/zh.po"));
    SetLogSink({});
}

// Both shipped tables pass the translators' checker and translate the same terms.
TEST(PhraseFiles, PassMsgfmtAndHoldTheSameTerms) {
    const std::string dir = test::SourcePath("assets/phrases/");
    PhraseTable zh, en;
    for (const char* f : {"zh.po", "en.po"}) {
        // Needs msgfmt on the path; the compiled output is thrown away and only the exit status
        // counts.
        const std::string cmd = "msgfmt --check -o /dev/null '" + dir + f + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    ASSERT_TRUE(zh.Load(dir + "zh.po"));
    ASSERT_TRUE(en.Load(dir + "en.po"));
    // Two empty tables would hold the same terms too, so a minimum size is required before the
    // comparison.
    EXPECT_GT(zh.Size(), 50u);
    std::vector<std::string> zhTerms, enTerms;
    for (auto& [k, v] : zh.All()) zhTerms.push_back(k);
    for (auto& [k, v] : en.All()) enTerms.push_back(k);
    EXPECT_EQ(zhTerms, enTerms);
    EXPECT_EQ(*en.Find("task.levels"), "Completed 10 levels");
    EXPECT_EQ(*zh.Find("task.levels"), "完成10次关卡");
}

}  // namespace
}  // namespace sn::test
