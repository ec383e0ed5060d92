/*
 * Parses interface descriptions from JSON, builds them into a live scene and checks the nodes,
 * components and log lines that come out. The usual path is Parse, then Build with one frame run
 * after it, then lookups by node path. Binding tests go one step further and connect the built
 * nodes to a controller's fields and methods. The fixture's log sink gathers warnings for the
 * whole test, so checks that count them depend on what was logged or cleared before.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Layout.h"
#include "content/LayoutBinding.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace sn::content {
namespace {

// A layout built into a live scene on a 1080x1920 screen, with every warning kept.
struct LayoutTest : ::testing::Test {
    Engine engine;
    HeadlessRunner run{engine};
    std::vector<std::string> warnings;

    void SetUp() override {
        SetLogSink([this](LogLevel level, std::string_view m) {
            if (level != LogLevel::Info) warnings.emplace_back(m);
        });
        engine.scenes.Register(0, "Main", [](Scene&) {});
        engine.scenes.LoadNow(0);
    }
    // The sink holds a pointer to this fixture, so it must be replaced before the warnings list is
    // destroyed.
    void TearDown() override { SetLogSink({}); }

    // The frame gives the engine a chance to place the elements before a test reads sizes or
    // positions.
    BuiltNodes Build(const Layout& layout) {
        BuiltNodes built = layout.Build(*engine.scenes.Active());
        run.Frame();
        return built;
    }
    Node* Find(std::string_view path) { return engine.scenes.Active()->Find(path); }
};

// Shared by two tests. Buy uses the Button part and then adds to it or overrides it, and the label
// in that part overrides its style in turn. Top names a picture that has no entry under pictures.
const char* kPanel = R"({
  "colors": {"ink": "#336699", "half": [1, 1, 1, 0.5]},
  "pictures": {"Card": {"size": [128, 128], "border": 30}},
  "styles": {"title": {"size": 72, "color": "ink", "bold": true}},
  "parts": {
    "Button": {"size": [300, 100], "image": {"picture": "Card"}, "button": {"click": "Shop.Buy"},
               "children": [{"name": "Label", "stretch": true, "text": {"style": "title", "size": 40}}]}
  },
  "nodes": [{
    "name": "Canvas", "canvas": {"reference": [1080, 1920]},
    "children": [
      {"name": "Top", "anchor": "top", "offset": [0, -50], "size": [600, 200], "hidden": true,
       "image": {"picture": "Bar", "color": "half", "fill": {"method": "vertical", "amount": 0.25}}},
      {"use": "Button", "name": "Buy", "anchor": "bottom-left", "pivot": "center", "offset": [200, 100],
       "landscape": {"anchor": "right", "offset": [-200, 120], "size": [400, 140], "safeArea": true},
       "button": {"interactable": false},
       "children": [{"name": "Price", "text": {"text": "40"}}]}
    ]
  }],
  "templates": [{"name": "Coin", "size": [90, 90], "image": {"picture": "Coin"}}]
})";

TEST_F(LayoutTest, ElementsTakeTheirPlaceComponentsPartsAndStyles) {
    auto layout = Layout::Parse(kPanel, "panel.json");
    BuiltNodes built = Build(*layout);
    ASSERT_EQ(built.roots.size(), 1u);
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    Node* top = Find("Canvas/Top");
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->ActiveSelf());
    auto* rect = top->GetComponent<UiRect>();
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(rect->Pivot(), glm::vec2(0.5f, 1.0f));  // the pivot follows a named anchor
    auto* bar = top->GetComponent<Image>();
    EXPECT_EQ(bar->type, Image::Type::Filled);
    EXPECT_EQ(bar->fillMethod, Image::FillMethod::Vertical);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
    EXPECT_EQ(bar->sprite.size, glm::vec2(600.0f, 200.0f));  // a picture the file does not size
    // The colour "half" is written as four numbers, the last being alpha.
    EXPECT_FLOAT_EQ(bar->color.a, 0.5f);

    // The part gives the image, the button and the label; the element adds its own child after them.
    Node* buy = Find("Canvas/Buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->GetComponent<UiRect>()->Pivot(), glm::vec2(0.5f, 0.5f));
    // Buy gives no upright size of its own, so this is the part's.
    EXPECT_EQ(buy->GetComponent<UiRect>()->Size(), glm::vec2(300.0f, 100.0f));
    // Its placement on a screen wider than tall: the offset is kept as the move from the upright one.
    const auto& wide = buy->GetComponent<UiRect>()->WidePlacement();
    ASSERT_TRUE(wide.has_value());
    EXPECT_EQ(wide->anchorMin, glm::vec2(1.0f, 0.5f));
    // The landscape block gives no pivot, so the pivot follows its anchor "right" and not the
    // "center" set for the upright placement.
    EXPECT_EQ(wide->pivot, glm::vec2(1.0f, 0.5f));
    EXPECT_EQ(wide->sizeDelta, glm::vec2(400.0f, 140.0f));
    // The offsets are (200, 100) upright and (-200, 120) wide, so the move is -200 - 200 = -400
    // across and 120 - 100 = 20 up.
    EXPECT_EQ(wide->shift, glm::vec2(-400.0f, 20.0f));
    EXPECT_EQ(wide->safeArea, true);
    EXPECT_FALSE(Find("Canvas/Top")->GetComponent<UiRect>()->WidePlacement().has_value());
    auto* card = buy->GetComponent<Image>();
    // No image type is written in the file; a picture with a border is expected to come out
    // sliced, and the single number 30 counts for all four sides.
    EXPECT_EQ(card->type, Image::Type::Sliced);
    EXPECT_EQ(card->sprite.border, glm::vec4(30.0f));
    auto* button = buy->GetComponent<Button>();
    // Buy's own button block holds only this flag, yet the click name from the part is still there
    // below: the two blocks are merged, not replaced.
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->targetGraphic.get(), static_cast<Graphic*>(card));
    ASSERT_EQ(buy->ChildCount(), 2);
    EXPECT_EQ(buy->Child(0)->name, "Label");
    EXPECT_EQ(buy->Child(1)->name, "Price");
    auto* label = buy->Child(0)->GetComponent<Text>();
    EXPECT_FLOAT_EQ(label->fontSize, 40.0f);  // the element's size over the style's
    EXPECT_TRUE(label->bold);
    // The style's "ink" is #336699, so blue is 0x99 = 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(label->color.b, 0x99 / 255.0f, 1e-6f);
    ASSERT_EQ(built.clicks.size(), 1u);
    EXPECT_EQ(built.clicks[0].second, "Shop.Buy");

    // The coin is not among built.roots, which holds just the canvas; registering it lets the
    // engine create it by name.
    layout->RegisterTemplates(engine);
    Node* coin = engine.Instantiate("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->GetComponent<Image>()->sprite.texture, "Coin");
}

TEST_F(LayoutTest, EachFaultIsLoggedWithItsFileAndFieldAndTheRestIsBuilt) {
    struct Case {
        const char* element;
        const char* field;  // what the one log line names
    };
    const Case cases[] = {
        {R"({"size": [10, 10]})", "has no name"},
        {R"({"name": "A", "size": [10]})", "A.size"},
        {R"({"name": "A", "anchor": "middle"})", "A.anchor"},
        {R"({"name": "A", "image": {"color": "mauve"}})", "A.image.color"},
        {R"({"name": "A", "use": "Nothing"})", "use"},
        {R"({"name": "A", "text": {"style": "none"}})", "A.text.style"},
        {R"({"name": "A", "image": {"fill": {"method": "spiral"}}})", "A.image.fill.method"},
        {R"({"name": "A", "button": 3})", "A.button"},
        {R"({"name": "A", "hidden": "yes"})", "A.hidden"},
        {R"({"name": "A", "landscape": [1, 2]})", "A.landscape"},
        {R"({"name": "A", "landscape": {"size": "big"}})", "A.landscape.size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        warnings.clear();
        // The faulty element comes first, so finding B afterwards shows that building went on past
        // the fault.
        const std::string file =
            std::string(R"({"nodes": [)") + c.element + R"(, {"name": "B", "size": [20, 20]}]})";
        auto layout = Layout::Parse(file, "bad.json");
        Build(*layout);
        // One fault must give one line, with no follow-up warnings. The test stops otherwise,
        // since warnings[0] is read next.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("bad.json"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.field), std::string::npos) << warnings[0];
        EXPECT_NE(Find("B"), nullptr);  // the element after the fault still stands
        // Without this clearing and the frame after it, the lookup of B in the next case could
        // find the node left over from this one.
        for (const auto& root : engine.scenes.Active()->Roots()) engine.Destroy(root.get());
        run.Frame();
    }
    warnings.clear();
    // A failed parse or load gives an empty layout and not null, so the result can be used without
    // a check.
    EXPECT_TRUE(Layout::Parse("[1, 2", "broken.json")->Empty());
    EXPECT_TRUE(Layout::Load("/nonexistent/ui.json")->Empty());
    // A key given twice would silently keep only its last value: the file is refused instead.
    EXPECT_TRUE(Layout::Parse(R"({"nodes": [{"name": "A", "name": "B"}]})", "twice.json")->Empty());
    // One line from each of the three calls above, in their order, so index 2 belongs to
    // twice.json.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[2].find("twice.json: field \"name\" is given twice"), std::string::npos)
        << warnings[2];
}

// A controller with one field of each kind bound below: a node, single components and a list of
// components. The pointers own nothing and are of no use once the canvas is destroyed.
struct Shop : Behaviour {
    Node* top = nullptr;
    Image* bar = nullptr;
    Text* price = nullptr;
    std::vector<Button*> buttons;
    int bought = 0;
    void Buy() { ++bought; }
};

TEST_F(LayoutTest, ControllersBindFieldsAndClicksByNameAndAMissingOneIsReportedOnce) {
    auto layout = Layout::Parse(kPanel, "panel.json");
    // Paths start below the canvas. "Top" fills both a node and an image field, so the member's
    // type decides what is fetched. The last two rows are meant to fail, and they aim at fields
    // bound by earlier rows: the checks on top and price show that a failed binding leaves the
    // earlier value alone.
    static const FieldBinding<Shop> fields[] = {
        {"Top", &Shop::top},     {"Top", &Shop::bar},  {"Buy/Price", &Shop::price},
        {"Buy", &Shop::buttons}, {"Gone", &Shop::top}, {"Top", &Shop::price},
    };
    static const ClickBinding<Shop> clicks[] = {{"Buy", &Shop::Buy}};
    // The second round must bind a new Shop just as well but add nothing to the log.
    for (int build = 0; build < 2; ++build) {
        BuiltNodes built = Build(*layout);
        Node* canvas = built.roots[0];
        auto* shop = canvas->AddComponent<Shop>();
        BindFields<Shop>(*layout, *canvas, *shop, fields, "Shop");
        BindClicks<Shop>(*layout, built, *shop, clicks, "Shop");
        EXPECT_EQ(shop->top, canvas->Find("Top"));
        EXPECT_EQ(shop->bar, canvas->Find("Top")->GetComponent<Image>());
        EXPECT_EQ(shop->price, canvas->Find("Buy/Price")->GetComponent<Text>());
        ASSERT_EQ(shop->buttons.size(), 1u);
        // Calling Click directly runs the bound method even though the panel sets this button's
        // interactable to false.
        shop->buttons[0]->Click();
        EXPECT_EQ(shop->bought, 1);
        engine.Destroy(canvas);
        run.Frame();
    }
    // "Gone" is missing and "Top" has no text: one line each, not one per build.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Canvas/Gone"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("Canvas/Top"), std::string::npos) << warnings[1];
}

TEST_F(LayoutTest, ASafeAreaElementKeepsClearOfTheScreensInsets) {
    auto layout = Layout::Parse(R"({"nodes": [{"name": "Canvas", "canvas": {}, "children": [
        {"name": "Safe", "stretch": true, "safeArea": true,
         "children": [{"name": "Bar", "anchor": "top", "size": [200, 100]}]}]}]})",
                                "safe.json");
    // Set before Build, so that the frame run there already lays out with them.
    engine.screen.safeInsets.top = 94.0f;     // pixels: a notch
    engine.screen.safeInsets.bottom = 68.0f;  // and a home bar
    Build(*layout);
    auto* bar = Find("Canvas/Safe/Bar")->GetComponent<UiRect>();
    glm::vec2 lo, hi;
    ASSERT_TRUE(bar->ScreenRect(lo, hi));
    // Screen y grows upward. The bar hangs from the top of the safe element, so its upper edge is
    // at 1920 - 94 = 1826.
    EXPECT_NEAR(hi.y, 1920.0f - 94.0f, 0.01f);
    auto* safe = Find("Canvas/Safe")->GetComponent<UiRect>();
    // Both insets come off the height: 1920 - 94 - 68 = 1758. The canvas names no reference size,
    // and its units are expected to match pixels here.
    EXPECT_NEAR(safe->Size().y, 1920.0f - 94.0f - 68.0f, 0.01f);
}

}  // namespace
}  // namespace sn::content
