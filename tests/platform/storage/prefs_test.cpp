/*
 * Tests the preferences from typed access in memory down to the file on disk. Values set through
 * the current application are saved in the background after a short delay, and again when it is
 * destroyed, so the tests reopen the same folder to see what arrived. Damaged files, an unusable
 * folder and a process killed while saving cover the failures.
 */
#include "platform/storage/prefs.h"

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/pref_store.h"
#include "support/test_app.h"

namespace slipline {
namespace {

HostSetup InFolder(const TempDir& folder) { return {.dataDir = folder.Path()}; }

TEST(Prefs, KeysAreTypedAndAnotherTypeReadsAsTheDefault) {
    TestApp app;
    Prefs::SetInt("Currency", 120);
    Prefs::SetFloat("Volume", 0.5f);
    Prefs::SetString("PlayerName", "Ayşe");
    EXPECT_EQ(Prefs::GetInt("Currency"), 120);
    // The key holds an integer, so reading it as a float gives the caller's default and not 120
    // converted.
    EXPECT_EQ(Prefs::GetFloat("Currency", 7), 7);
    EXPECT_EQ(Prefs::GetString("Volume", "none"), "none");
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Ayşe");
    Prefs::SetFloat("Broken", std::nanf(""));
    EXPECT_EQ(Prefs::GetFloat("Broken", 3), 3);
    Prefs::Delete("Currency");
    EXPECT_FALSE(Prefs::Has("Currency"));
}

TEST(Prefs, ReachTheDiskWithinTwoSecondsAndOnQuitting) {
    // Declared first, the folder outlives the applications, which may still save into it as they
    // close.
    TempDir folder;
    {
        TestApp app(InFolder(folder));
        Prefs::SetInt("Currency", 5);
        app.Run(2.1f);
        EXPECT_FALSE(Shared<PrefStore>().HasUnsavedChanges());
        Shared<PrefStore>().FlushAndWait();  // Only waits for the write that is under way.
        // Another reader sees the write while the first application still runs.
        TestApp reader(InFolder(folder));
        EXPECT_EQ(Prefs::GetInt("Currency"), 5);
        // Creating the reader made it the current application, and the next value must go to the
        // first one.
        app.MakeCurrent();
        // No frame runs after this, so only the save on closing can bring the value to disk.
        Prefs::SetString("PlayerName", "Can");
    }
    TestApp again(InFolder(folder));
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Can");
    EXPECT_EQ(Prefs::GetInt("Currency"), 5);
}

TEST(Prefs, AnUnreadableStoreIsSetAsideAndReported) {
    TempDir folder;
    std::ofstream(std::filesystem::path(folder.Path()) / "settings.db") << std::string(4096, 'x');
    TestApp app(InFolder(folder));
    // A damaged store does not stop the application: it logs the problem, renames the file and
    // carries on.
    EXPECT_TRUE(app.Failure().empty());
    EXPECT_TRUE(app.Logged("could not be read"));
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        asideCount += entry.path().filename().string().starts_with("settings-unreadable-");
    EXPECT_EQ(asideCount, 1);
    Prefs::SetInt("Currency", 1);
}

TEST(Prefs, AFileInPlaceOfTheFolderIsAFailure) {
    TempDir folder;
    const std::string file = folder.Path() + "/plain-file";
    std::ofstream(file) << "x";
    TestApp app({.dataDir = file});
    EXPECT_THAT(app.Failure(), testing::HasSubstr("can't be written"));
}

// A writer that is killed at random moments leaves a complete snapshot: every key of one generation.
TEST(Prefs, KillingTheProcessWhileItSavesLeavesAWholeState) {
    constexpr int kKeys = 200;
    TempDir folder;
    for (int trial = 0; trial < 6; ++trial) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefStore store;
            // Open returns something that tests true on failure. The child leaves with _exit,
            // which skips the exit handlers and buffers it inherited from the test process.
            if (store.Open(folder.Path())) _exit(2);
            for (int generation = 1;; ++generation) {
                // Gives all 200 keys the same number before saving, so a mixture of two saves
                // would show as differing values.
                for (int key = 0; key < kKeys; ++key) store.Values()[fmt::format("k{}", key)] = generation;
                store.MarkChanged(0);
                store.FlushAndWait();
            }
        }
        // Waits from 20 ms in the first trial to 105 ms in the last, to hit different moments of
        // the saving.
        usleep(20000 + trial * 17000);
        kill(child, SIGKILL);
        // Waits until the child is gone, so that it no longer uses the folder when the store is
        // opened here.
        waitpid(child, nullptr, 0);

        PrefStore store;
        ASSERT_FALSE(store.Open(folder.Path()));
        const PrefMap& values = store.Values();
        // Killed before its first save was complete, the child leaves no values, which also counts
        // as a whole state.
        if (values.empty()) continue;
        ASSERT_EQ(values.size(), std::size_t{kKeys});
        const PrefValue first = values.begin()->second;
        for (const auto& [key, value] : values) ASSERT_EQ(value, first) << key;
    }
}

}  // namespace
}  // namespace slipline
