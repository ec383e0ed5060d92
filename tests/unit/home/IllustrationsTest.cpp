/*
 * Checks that the collection's entries show the right texture and lock for the stored count of
 * illustrations won. Build makes the data components and four entries under a hidden panel, and
 * Open shows that panel afresh. The test writes a count, opens the panel and compares each entry.
 */
#include "engine/ui/Graphic.h"
#include "home/Illustrations.h"
#include "services/DataManager.h"
#include "state/OfflineTimeManager.h"
#include "state/Save.h"
#include "unit/state/StateFixture.h"

namespace sn::test {
namespace {

// The collection panel's four entries under a panel node that opening shows.
struct CollectionTest : StateTest {
    Node* panel = nullptr;
    std::vector<Illustrations*> entries;
    DataManager* data = nullptr;

    void Build() {
        Node* n = scene().CreateNode("Data");
        n->AddComponent<OfflineTimeManager>();
        n->AddComponent<Save>();
        data = n->AddComponent<DataManager>();
        panel = scene().CreateNode("Illustrations");
        panel->SetActive(false);
        for (int i = 1; i <= 4; ++i) {
            // The node's name is the entry's number, counted from 1, which the test expects back
            // as its index.
            Node* e = panel->CreateChild(std::to_string(i));
            auto* ill = e->AddComponent<Illustrations>();
            ill->silhouette = e->CreateChild("Picture")->AddComponent<Image>();
            ill->unlock = e->CreateChild("Lock");
            entries.push_back(ill);
        }
        run.Frame();
    }
    void Open() {
        // Switching off first makes each call a real change from hidden to shown, even when the
        // panel is already open.
        panel->SetActive(false);
        panel->SetActive(true);
    }
};

TEST_F(CollectionTest, EntriesUpToTheWonCountShowTheirPictureAndTheRestTheSilhouetteWithTheLock) {
    Build();
    for (int won : {0, 2, 4}) {
        SCOPED_TRACE(won);
        prefs().SetInt("Illustrations", won);
        Open();  // an illustration won meanwhile shows at the next opening
        for (int i = 1; i <= 4; ++i) {
            const Illustrations& e = *entries[size_t(i - 1)];
            const bool unlocked = i <= won;
            EXPECT_EQ(e.index, i);
            // An unlocked entry takes its texture from illustrationsLock and a locked one from
            // illustrationsUnlock. With 2 won, entry 2 reads illustrationsLock[1] and entry 3
            // reads illustrationsUnlock[2].
            EXPECT_EQ(e.silhouette.get()->sprite.texture, unlocked
                                                              ? data->illustrationsLock[size_t(i - 1)]
                                                              : data->illustrationsUnlock[size_t(i - 1)]);
            EXPECT_EQ(e.unlock.get()->ActiveSelf(), !unlocked) << "entry " << i;
        }
    }
}

}  // namespace
}  // namespace sn::test
