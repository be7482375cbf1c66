/*
 * Exercises the key-value store through reads, writes, deletes, batches and simulated write
 * failures, on a save file and in memory. The parameterised tests run once per backend; for the
 * file backend, many of them also destroy the store and open the same path again, so the second
 * round of checks reads what reached disk. The file-only tests instead open further stores on that
 * path to see what has been committed at a given moment. Each test gets its own temporary
 * directory, and its stores are locals of the test body, so they close before the fixture deletes
 * that directory.
 */
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/StoreTestDir.h"

namespace engine {
namespace {

// The same semantics must hold for the file store and the in-memory store the other tests use.
enum class Backend { File, Memory };

class KeyValueStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  // For the file backend each call opens the same path, so a second call sees what the first store
  // saved. The in-memory store has no file to come back to, which is why tests guard their
  // reopening with persistent().
  std::unique_ptr<KeyValueStore> Open() {
    return GetParam() == Backend::File ? KeyValueStore::OpenFile(path_) : KeyValueStore::InMemory();
  }
  bool persistent() const { return GetParam() == Backend::File; }

  StoreTestDir dir_;
  // Initialised from dir_, so dir_ has to stay declared above it.
  std::string path_ = dir_.Path("save.sqlite3");
};

// The lambda supplies the suffix of each test name, so a failure shows as
// Backends/KeyValueStoreTest.SomeTest/File or /Memory instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Backends, KeyValueStoreTest,
                         ::testing::Values(Backend::File, Backend::Memory), [](const auto& info) {
                           return info.param == Backend::File ? "File" : "Memory";
                         });

TEST_P(KeyValueStoreTest, AbsentKeysReadAsZeroAndEmpty) {
  auto store = Open();
  // Zero and "" are also legal stored values, so only HasKey can tell an absent key from one that
  // holds them.
  EXPECT_EQ(store->GetInt("coins"), 0);
  EXPECT_EQ(store->GetString("coins"), "");
  EXPECT_FALSE(store->HasKey("coins"));
  store->DeleteKey("coins");  // deleting what isn't there is harmless
  EXPECT_FALSE(store->HasKey("coins"));
}

// Each value must come back exactly, with its type, both live and (for files) after a reopen.
TEST_P(KeyValueStoreTest, ValuesRoundTripWithTheirType) {
  using Value = std::variant<int, std::string>;
  // The embedded nul case passes its length, 3, because a std::string built from the literal alone
  // would stop at the nul and hold just "a".
  const std::vector<std::pair<std::string, Value>> cases = {
      {"zero", 0},  // present even though it reads like an absent int
      {"max", INT_MAX},
      {"min", INT_MIN},
      {"minus one", -1},
      {"empty string", std::string()},
      {"digits", std::string("123")},  // must stay a string, not become the int 123
      {"leading zeros", std::string("007")},
      {"utf8", std::string("Ünïcødé 🚌 автобус")},
      {"embedded nul", std::string("a\0b", 3)},
      {"long", std::string(100000, 'x')},
      {"", std::string("empty key")},
      {"ключ 🔑", 42},
  };
  auto store = Open();
  for (auto& [key, value] : cases) {
    if (auto* i = std::get_if<int>(&value))
      store->SetInt(key, *i);
    else
      store->SetString(key, std::get<std::string>(value));
  }
  // Reading a key as the other type must give that type's absent value: "digits" reads as "123"
  // through GetString but 0 through GetInt, with no conversion.
  auto check = [&](KeyValueStore& s) {
    for (auto& [key, value] : cases) {
      SCOPED_TRACE(key);
      EXPECT_TRUE(s.HasKey(key));
      if (auto* i = std::get_if<int>(&value)) {
        EXPECT_EQ(s.GetInt(key), *i);
        EXPECT_EQ(s.GetString(key), "");
      } else {
        EXPECT_EQ(s.GetString(key), std::get<std::string>(value));
        EXPECT_EQ(s.GetInt(key), 0);
      }
    }
  };
  check(*store);
  if (persistent()) {
    // The first store has to be closed before the check, so that the values come from the file and
    // not from its memory.
    store.reset();
    check(*Open());
  }
}

TEST_P(KeyValueStoreTest, AKeyHoldsOneValueOfTheLastWrittenType) {
  auto store = Open();
  store->SetInt("a", 5);
  store->SetInt("a", 6);
  store->SetString("b", "old");
  store->SetString("b", "new");
  store->SetInt("c", 7);
  store->SetString("c", "seven");  // string replaces int
  store->SetString("d", "eight");
  store->SetInt("d", 8);  // int replaces string

  // After the int 7 is replaced by "seven", GetInt("c") must give 0; a leftover 7 would mean the
  // key held both types at once.
  auto check = [](KeyValueStore& s) {
    EXPECT_EQ(s.GetInt("a"), 6);
    EXPECT_EQ(s.GetString("b"), "new");
    EXPECT_EQ(s.GetInt("c"), 0);
    EXPECT_EQ(s.GetString("c"), "seven");
    EXPECT_EQ(s.GetInt("d"), 8);
    EXPECT_EQ(s.GetString("d"), "");
  };
  check(*store);
  if (persistent()) {
    store.reset();
    check(*Open());
  }
}

TEST_P(KeyValueStoreTest, DeletesRemoveKeysAndStayRemoved) {
  auto store = Open();
  store->SetInt("gone", 1);
  store->SetString("kept", "yes");
  store->SetInt("wiped", 2);
  store->DeleteKey("gone");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_TRUE(store->HasKey("kept"));
  // Reopening here tests the single delete by itself, before DeleteAll removes everything and
  // would hide a key that had come back.
  if (persistent()) {
    store.reset();
    store = Open();
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetString("kept"), "yes");
  }

  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("kept"));
  EXPECT_FALSE(store->HasKey("wiped"));
  store->SetInt("after", 3);  // writes after a DeleteAll must survive it
  if (persistent()) {
    store.reset();
    store = Open();
    EXPECT_FALSE(store->HasKey("kept"));
    EXPECT_FALSE(store->HasKey("wiped"));
  }
  // Runs for both backends: on the live store in memory, and on the reopened one for files.
  EXPECT_EQ(store->GetInt("after"), 3);
}

TEST_P(KeyValueStoreTest, BatchThatThrowsRestoresEveryValueAndRethrows) {
  auto store = Open();
  store->SetInt("coins", 100);
  store->SetString("bus", "red");
  store->SetInt("level", 3);

  // The batch covers each kind of undo: an overwritten int, an overwritten string, a deleted key
  // and a newly added one.
  EXPECT_THROW(store->Batch([&] {
    store->SetInt("coins", 40);
    store->SetString("bus", "blue");
    store->DeleteKey("level");
    store->SetInt("new", 1);
    EXPECT_EQ(store->GetInt("coins"), 40);  // reads inside the batch see its writes
    throw std::runtime_error("purchase failed");
  }),
               std::runtime_error);

  auto check = [](KeyValueStore& s) {
    EXPECT_EQ(s.GetInt("coins"), 100);
    EXPECT_EQ(s.GetString("bus"), "red");
    EXPECT_EQ(s.GetInt("level"), 3);
    // Checked with HasKey because GetInt would return 0 both for an absent key and for one wrongly
    // left behind with a zero.
    EXPECT_FALSE(s.HasKey("new"));
  };
  check(*store);
  store->SetInt("unrelated", 1);  // the next write must not flush the abandoned batch
  check(*store);
  if (persistent()) {
    store.reset();
    check(*Open());
  }
}

TEST_P(KeyValueStoreTest, BatchUndoesADeleteAllThatThrows) {
  auto store = Open();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  EXPECT_THROW(store->Batch([&] {
    store->DeleteAll();
    // Throws a plain int, so the undo and the rethrow can't depend on the exception deriving from
    // std::exception.
    throw 7;
  }),
               int);
  // If the undone wipe were still pending, this write would carry it to disk and the reopened
  // store would have lost "a" and "b".
  store->SetInt("c", 3);
  if (persistent()) {
    store.reset();
    store = Open();
  }
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_EQ(store->GetInt("b"), 2);
  EXPECT_EQ(store->GetInt("c"), 3);
}

TEST_P(KeyValueStoreTest, InnerBatchThatThrowsUndoesOnlyItsOwnWrites) {
  auto store = Open();
  store->Batch([&] {
    store->SetInt("outer before", 1);
    // The exception is caught inside the outer batch, which therefore ends normally and keeps its
    // writes. "outer before" goes from 1 to 99 and back to 1, the value at the start of the inner
    // batch, not its absence before the outer one.
    try {
      store->Batch([&] {
        store->SetInt("inner", 2);
        store->SetInt("outer before", 99);
        throw std::logic_error("inner");
      });
    } catch (const std::logic_error&) {
    }
    store->SetInt("outer after", 3);
  });
  if (persistent()) {
    store.reset();
    store = Open();
  }
  EXPECT_EQ(store->GetInt("outer before"), 1);
  EXPECT_FALSE(store->HasKey("inner"));
  EXPECT_EQ(store->GetInt("outer after"), 3);
}

// A DeleteAll followed by writes in one batch: the writes must land after the wipe, not under it.
TEST_P(KeyValueStoreTest, BatchAppliesDeleteAllBeforeLaterWrites) {
  auto store = Open();
  store->SetInt("old", 1);
  store->Batch([&] {
    store->DeleteAll();
    store->SetInt("fresh", 2);
  });
  if (persistent()) {
    store.reset();
    store = Open();
  }
  EXPECT_FALSE(store->HasKey("old"));
  EXPECT_EQ(store->GetInt("fresh"), 2);
}

// A failed write keeps the value readable, logs once, and lands with the next write that works.
TEST_P(KeyValueStoreTest, FailedWritesStayInMemoryLogOnceAndLandOnRetry) {
  // Declared before the store, so it is already capturing when the store opens and is still there
  // when the store closes.
  LogCapture log;
  auto store = Open();
  store->SetInt("saved", 1);
  store->SetString("doomed", "x");

  // Three single writes and one batch fail from here on, yet together they may log only one error
  // line.
  store->SimulateWriteFailure(true);
  store->SetInt("coins", 50);
  store->SetString("bus", "yellow");
  store->DeleteKey("doomed");
  store->Batch([&] {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
  });
  EXPECT_EQ(store->GetInt("coins"), 50);
  EXPECT_EQ(store->GetString("bus"), "yellow");
  EXPECT_FALSE(store->HasKey("doomed"));
  EXPECT_TRUE(store->HasUnsavedChanges());
  // ASSERT rather than EXPECT, because the next line indexes the first entry and must not run on
  // an empty log. The rfind from position 0 yields 0 only if the line starts with "error: ".
  ASSERT_EQ(log.Count("error: "), 1) << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(log.Lines()[0].rfind("error: ", 0), 0u);

  if (persistent()) {
    // Nothing saved before the failure is lost, and nothing unsaved leaked to disk.
    auto other = KeyValueStore::OpenFile(path_);
    EXPECT_EQ(other->GetInt("saved"), 1);
    // The delete of "doomed" failed too, so the file still holds "x" while the live store already
    // reports the key as gone.
    EXPECT_EQ(other->GetString("doomed"), "x");
    EXPECT_FALSE(other->HasKey("coins"));
  }

  store->SimulateWriteFailure(false);
  store->SetInt("trigger", 9);
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(log.Count("error: "), 1);

  // A later failure is a new problem and is reported again (a second later: the log holds back
  // an identical error line within a second).
  const double realtime = Time::realtimeSinceStartup;
  // The clock is a global shared with other tests, so the old value is put back below. Only EXPECT
  // checks stand in between, and they don't return early.
  Time::realtimeSinceStartup += 1.0;
  store->SimulateWriteFailure(true);
  store->SetInt("again", 1);
  // The count is cumulative: one line from the first failure and one from this.
  EXPECT_EQ(log.Count("error: "), 2);
  Time::realtimeSinceStartup = realtime;
  store->SimulateWriteFailure(false);
  // Overwrites the 1 that could not be saved, so the reopened store must show 2 and not the stale
  // pending value.
  store->SetInt("again", 2);

  if (persistent()) {
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("saved"), 1);
    EXPECT_FALSE(store->HasKey("doomed"));
    EXPECT_EQ(store->GetInt("coins"), 50);
    EXPECT_EQ(store->GetString("bus"), "yellow");
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_EQ(store->GetInt("trigger"), 9);
    EXPECT_EQ(store->GetInt("again"), 2);
  }
}

// The file store alone: what other connections (a later run of the game) see on disk.
class KeyValueStoreFileTest : public ::testing::Test {
 protected:
  StoreTestDir dir_;
  // The test directory starts empty, so "nested/dirs" doesn't exist until a store is opened on
  // this path.
  std::string path_ = dir_.Path("nested/dirs/save.sqlite3");
};

TEST_F(KeyValueStoreFileTest, CreatesParentDirectoriesAndReportsNothing) {
  LogCapture log;
  auto store = KeyValueStore::OpenFile(path_);
  store->SetInt("x", 1);
  EXPECT_TRUE(std::filesystem::exists(path_));
  EXPECT_FALSE(store->MovedAsidePath());
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_FALSE(log.Contains("error: "));
}

TEST_F(KeyValueStoreFileTest, EachWriteIsOnDiskWhenTheCallReturns) {
  auto store = KeyValueStore::OpenFile(path_);
  store->SetInt("coins", 10);
  // A second store reads the path while the first is still open, so the value can't have arrived
  // through a flush on closing. The temporary closes at the end of the statement.
  EXPECT_EQ(KeyValueStore::OpenFile(path_)->GetInt("coins"), 10);
  store->SetString("coins", "ten");
  EXPECT_EQ(KeyValueStore::OpenFile(path_)->GetString("coins"), "ten");
  store->DeleteKey("coins");
  EXPECT_FALSE(KeyValueStore::OpenFile(path_)->HasKey("coins"));
}

TEST_F(KeyValueStoreFileTest, NestedBatchesCommitOnlyWhenTheOutermostEnds) {
  auto store = KeyValueStore::OpenFile(path_);
  store->Batch([&] {
    store->SetInt("coins", 60);
    store->Batch([&] { store->SetInt("bus2", 1); });
    // The inner batch joined the outer one: nothing is on disk yet.
    auto other = KeyValueStore::OpenFile(path_);
    // Checked after the inner batch has returned but while the outer one is still running, the
    // only moment when an early commit would show.
    EXPECT_FALSE(other->HasKey("coins"));
    EXPECT_FALSE(other->HasKey("bus2"));
  });
  auto other = KeyValueStore::OpenFile(path_);
  EXPECT_EQ(other->GetInt("coins"), 60);
  EXPECT_EQ(other->GetInt("bus2"), 1);
}

TEST_F(KeyValueStoreFileTest, ClosingTheStoreFlushesWhatAFailedWriteLeftBehind) {
  {
    auto store = KeyValueStore::OpenFile(path_);
    store->SimulateWriteFailure(true);
    store->SetInt("coins", 5);
    // No write follows, so only the store's destruction at the end of this block can save the
    // coins. Failures must be off by then for that last attempt to succeed.
    store->SimulateWriteFailure(false);
  }
  EXPECT_EQ(KeyValueStore::OpenFile(path_)->GetInt("coins"), 5);
}

}  // namespace
}  // namespace engine
