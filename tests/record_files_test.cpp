/*
 * Checks that scores, stage limits, clear records, the rotation option and key and pad bindings
 * reach their files with exact bytes and come back into the globals. Other tests plant odd,
 * missing or leftover files and check what the readers let into memory, and that a write which
 * fails leaves the old file whole. The fixture sets every global to a known value first, so a
 * value that a reader left alone can be recognised.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "core/globals.h"
#include "core/record_files.h"
#include "core/replay.h"
#include "tests/test_support.h"

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

class RecordFiles : public ::testing::Test {
 protected:
  // The folder member is built before SetUp runs, so the game folder already exists when the
  // record folders are created.
  void SetUp() override {
    CreateRecordFolders();
    for (int d = 0; d < 4; ++d) {
      HighScores[d] = 0;
      StageSelectLimit[d] = 0;
      ClearRecords[d] = {};
      ClearRecordsAtStart[d] = {};
    }
    // The array order is not the order of the file numbers. UP is at index 1 with 17, yet its file
    // is confKey2. The pads differ too: KeyCharge is at index 5 with 6 and its file is confPad1.
    const int32_t keys[7] = {30, 17, 32, 31, 44, 45, 19};
    for (int i = 0; i < 7; ++i) KeyBindings[i] = keys[i];
    const int32_t pads[6] = {1, 3, 2, 0, 4, 6};
    for (int i = 0; i < 6; ++i) PadBindings[i] = pads[i];
    WeaponChoice.rotation = 0;
  }
  testsupport::GameFolder folder{false};
};

}  // namespace

TEST_F(RecordFiles, StartUpCreatesTheFolders) {
  for (const char* f : {"option", "Option", "replay/easy", "replay/normal", "replay/hard", "replay/insane"})
    EXPECT_TRUE(std::filesystem::is_directory(f)) << f;
}

TEST_F(RecordFiles, EveryRecordRoundTripsWithItsBytes) {
  HighScores[2] = 1234567;
  StageSelectLimit[3] = 5;
  // The digits of these records are flags, but they are stored as plain numbers, so 111 is written
  // without a leading zero.
  ClearRecords[1] = {1, 1010, 111, 1, 1, 0};
  WeaponChoice.rotation = 1;
  KeyBindings[KeyLeft] = 57;
  KeyBindings[KeyRight] = 205;
  PadBindings[KeyShot] = 9;
  ASSERT_TRUE(WriteHighScoreFile(2));
  ASSERT_TRUE(WriteStageSelectLimitFile(3));
  ASSERT_TRUE(WriteClearRecordFiles(1));
  ASSERT_TRUE(WriteRotationFile());
  ASSERT_TRUE(WriteBindingFiles());
  EXPECT_EQ(ReadFile("option/score2.dat"), "1234567");
  EXPECT_EQ(ReadFile("option/start3.dat"), "5");
  EXPECT_EQ(ReadFile("option/clearMain1.dat"), "1010");
  EXPECT_EQ(ReadFile("option/clearSub1.dat"), "111");
  EXPECT_EQ(ReadFile("option/rota.dat"), "1");
  EXPECT_EQ(ReadFile("Option/confKey0.dat"), "57\n");   // LEFT
  EXPECT_EQ(ReadFile("Option/confKey1.dat"), "205\n");  // then RIGHT
  EXPECT_EQ(ReadFile("Option/confKey2.dat"), "17\n");   // then UP
  EXPECT_EQ(ReadFile("Option/confPad0.dat"), "9\n");
  // The temporary file of a write that succeeded must be gone.
  EXPECT_FALSE(FileExists("option/score2.dat.tmp"));

  // Memory is changed again, so the values checked after the reads can only have come from the
  // files.
  HighScores[2] = 0;
  StageSelectLimit[3] = 0;
  ClearRecords[1] = {};
  WeaponChoice.rotation = 0;
  KeyBindings[KeyLeft] = 30;
  KeyBindings[KeyRight] = 32;
  PadBindings[KeyShot] = 4;
  ReadRecordFiles();
  ReadRotationFile();
  ReadBindingFiles();
  EXPECT_EQ(HighScores[2], 1234567);
  EXPECT_EQ(StageSelectLimit[3], 5);
  EXPECT_EQ(ClearRecords[1].clearMain, 1010);
  EXPECT_EQ(ClearRecords[1].clearSc, 1);
  // The same read also fills the copy of the records as they were at the start.
  EXPECT_EQ(ClearRecordsAtStart[1].clearMain, 1010);
  EXPECT_EQ(WeaponChoice.rotation, 1);
  EXPECT_EQ(KeyBindings[KeyLeft], 57);
  EXPECT_EQ(KeyBindings[KeyRight], 205);
  EXPECT_EQ(PadBindings[KeyShot], 9);
}

TEST_F(RecordFiles, ABadFileKeepsTheValueInMemory) {
  struct Case {
    const char* contents;
    int32_t expected;  // starting from 777 in memory
  };
  const Case cases[] = {
      {"12abc", 12},                   // the number ends where digits end
      {"  \n 4321\r\n", 4321},         // leading white space is skipped
      {"", 777},                       // empty
      {"garbage", 777},
      {"-5", 777},                     // negative
      {"100000000", 777},              // above the cap
      {"99999999999999999999999", 777},  // does not fit
      {"99999999", 99999999},
  };
  for (const Case& c : cases) {
    // Set again for every case, so a kept 777 cannot be mistaken for a number that the case before
    // it left.
    HighScores[0] = 777;
    WriteFile("option/score0.dat", c.contents);
    ReadRecordFiles();
    EXPECT_EQ(HighScores[0], c.expected) << '"' << c.contents << '"';
  }
}

TEST_F(RecordFiles, RangesOfTheOtherRecords) {
  WriteFile("option/clearMain0.dat", "1012");  // a digit other than 0 or 1
  // Only 0 and 1 here, but five digits, one more than the record has. "0110" below is accepted and
  // becomes 110.
  WriteFile("option/clearSub0.dat", "11111");
  WriteFile("option/clearCharge0.dat", "0110");
  WriteFile("option/clear0.dat", "2");
  WriteFile("option/clearDm0.dat", "1");
  WriteFile("option/start0.dat", "9");
  ClearRecords[0].clearMain = 1;
  ReadRecordFiles();
  EXPECT_EQ(ClearRecords[0].clearMain, 1);
  EXPECT_EQ(ClearRecords[0].clearSub, 0);
  EXPECT_EQ(ClearRecords[0].clearCharge, 110);
  EXPECT_EQ(ClearRecords[0].clear, 0);
  EXPECT_EQ(ClearRecords[0].clearDm, 1);
  EXPECT_EQ(StageSelectLimit[0], 0);

  // 0 and 256 lie just outside the key codes 1 to 255. A refused entry keeps the 44 set before
  // each read.
  for (const char* bad : {"0", "256", "-3", "x"}) {
    WriteFile("Option/confKey4.dat", bad);  // SHOT
    KeyBindings[KeyShot] = 44;
    ReadBindingFiles();
    EXPECT_EQ(KeyBindings[KeyShot], 44) << bad;
  }
  // 16 is refused and keeps the default 6, while 15, the highest accepted button, is taken.
  WriteFile("Option/confPad1.dat", "16\n");
  ReadBindingFiles();
  EXPECT_EQ(PadBindings[KeyCharge], 6);
  WriteFile("Option/confPad1.dat", "15\n");
  ReadBindingFiles();
  EXPECT_EQ(PadBindings[KeyCharge], 15);

  // The rotation option is on only when the file says exactly 1.
  WeaponChoice.rotation = 1;
  // Unlike the bindings, a wrong number here does not keep the old value but turns the option off.
  WriteFile("option/rota.dat", "7");
  ReadRotationFile();
  EXPECT_EQ(WeaponChoice.rotation, 0);
  std::filesystem::remove("option/rota.dat");
  WeaponChoice.rotation = 1;
  ReadRotationFile();
  EXPECT_EQ(WeaponChoice.rotation, 1) << "a missing file leaves the value";
}

TEST_F(RecordFiles, AMissingBindingFileKeepsOnlyItsOwnDefault) {
  // Each file k holds 60 + k, so a key that took its value from the wrong file would show.
  for (int k = 0; k < 7; ++k) WriteFile("Option/confKey" + std::to_string(k) + ".dat", std::to_string(60 + k) + "\n");
  std::filesystem::remove("Option/confKey0.dat");
  ReadBindingFiles();
  EXPECT_EQ(KeyBindings[KeyLeft], 30);
  EXPECT_EQ(KeyBindings[KeyRight], 61);
  EXPECT_EQ(KeyBindings[KeyUp], 62);
  EXPECT_EQ(KeyBindings[KeyReset], 66);
}

TEST_F(RecordFiles, AFailedWriteLeavesTheOldRecordWhole) {
  HighScores[1] = 4567;
  ASSERT_TRUE(WriteHighScoreFile(1));
  // A full disk in the middle of the write: the child may write one byte.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the limit raises SIGXFSZ, which would kill the child. With the signal ignored the
    // write returns an error instead, and that is the path under test.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1, 1};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Eight digits cannot fit into the one byte allowed. The change stays in the child, and the
    // parent still holds 4567.
    HighScores[1] = 99999999;
    // _exit skips the exit handlers the child inherited from the test program. The code 3 tells
    // the parent that the write reported its failure.
    _exit(WriteHighScoreFile(1) ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the failure is reported";
  EXPECT_EQ(ReadFile("option/score1.dat"), "4567");
  EXPECT_FALSE(FileExists("option/score1.dat.tmp"));

  // No folder: nothing is written, and the caller hears of it.
  std::filesystem::remove_all("option");
  // The write does not create the missing folder again but returns false.
  EXPECT_FALSE(WriteHighScoreFile(1));
}

// A write killed before its rename leaves its temporary file: it is never
// read nor listed, and the next write of the same file replaces it.
TEST_F(RecordFiles, TemporaryFilesLeftByAKilledWriteAreHarmless) {
  const std::string replay = "replay/normal/normal_000_000000001.rpy";
  WriteFile("option/score1.dat", "4567");
  // Each leftover differs from what should be read. A score of 99 or a LEFT key of 57 would show
  // that a temporary file had been used.
  WriteFile("option/score1.dat.tmp", "99");
  WriteFile("Option/confKey0.dat.tmp", "57\n");
  WriteFile(replay + ".tmp", std::string(100, 'x'));
  ReadRecordFiles();
  ReadBindingFiles();
  EXPECT_EQ(HighScores[1], 4567);
  EXPECT_EQ(KeyBindings[KeyLeft], 30);
  EXPECT_EQ(ListReplayFiles(1), 0) << "a temporary replay is not in the list";

  HighScores[1] = 5000;
  ASSERT_TRUE(WriteHighScoreFile(1));
  ASSERT_TRUE(WriteBindingFiles());
  ASSERT_TRUE(SaveReplayFile(replay));
  EXPECT_EQ(ReadFile("option/score1.dat"), "5000");
  EXPECT_EQ(ReadFile("Option/confKey0.dat"), "30\n");
  // The full buffer size shows that none of the 100 planted bytes ended up as the replay.
  EXPECT_EQ(ReadFile(replay).size(), static_cast<size_t>(ReplayBufferSize));
  for (const std::string& f : {std::string("option/score1.dat"), std::string("Option/confKey0.dat"), replay})
    EXPECT_FALSE(FileExists(f + ".tmp")) << f;
  EXPECT_EQ(ListReplayFiles(1), 1);
}

// Weapon 0 owns the thousands digit, weapon 1 the hundreds and weapon 3 the ones, so 111 with
// weapon 0 becomes 1111. A digit already set stays 1, and a number that is no weapon, such as 7,
// changes nothing.
TEST(ClearRecordDigits, TheWeaponDigitIsSet) {
  EXPECT_EQ(WithWeaponDigitSet(1010, 3), 1011);
  EXPECT_EQ(WithWeaponDigitSet(1010, 0), 1010);
  EXPECT_EQ(WithWeaponDigitSet(0, 1), 100);
  EXPECT_EQ(WithWeaponDigitSet(111, 0), 1111);
  EXPECT_EQ(WithWeaponDigitSet(111, 7), 111);
}
