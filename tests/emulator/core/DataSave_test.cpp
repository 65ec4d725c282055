/*
 * Runs the periodic data saver against a manual clock and emulated variable memory, then compares
 * its text buffer and the files it writes with literal text. Each test passes SaveSettings and a
 * list of MySaveData entries to SaveDataSetup, which starts the buffer with a header line. Every
 * SaveDataStep then checks the sample trigger and the file trigger, and a written file takes the
 * buffer's lines and leaves only the header. Setup must come before the steps, and with time
 * triggers the clock must be refreshed before each step.
 */
#include "emulator/project/DataSave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "StagedRes.h"

namespace {

using tarn::MySaveData;
using tarn::SaveSettings;

SaveSettings Settings(int16_t fileTrigger, uint16_t fileValue, int16_t sampleTrigger, uint16_t sampleValue,
                      const char* name = "UserData", const char* type = "CSV") {
  // Zeroing the struct leaves naming and clearFlag at 0 unless a test sets them, and it ends both
  // names: strncpy copies at most size - 1 characters, so the last byte stays 0.
  SaveSettings s{};
  s.fileTrigger = fileTrigger;
  s.fileTriggerValue = fileValue;
  s.sampleTrigger = sampleTrigger;
  s.sampleTriggerValue = sampleValue;
  strncpy(s.fileName, name, sizeof s.fileName - 1);
  strncpy(s.fileType, type, sizeof s.fileType - 1);
  return s;
}

MySaveData Entry(int32_t address, int32_t count, uint8_t format, uint8_t signedFlag = 0, uint8_t int32Flag = 0,
                 uint8_t intDigits = 0, uint8_t decDigits = 0) {
  MySaveData e{};
  e.address = address;
  e.count = count;
  e.format = format;
  e.signedFlag = signedFlag;
  e.int32Flag = int32Flag;
  e.intDigits = intDigits;
  e.decDigits = decDigits;
  return e;
}

class DataSaveTest : public StagedResTest {
 protected:
  // One tick of the runtime each second: clock first, then the data saving.
  void Seconds(int n) {
    // Time moves in whole seconds, so no sample or file moment is jumped over. A single advance of
    // n seconds would give the saver one step instead of n.
    for (int i = 0; i < n; ++i) {
      EmuManualClockAdvance(1000);
      ClockRefresh();
      SaveDataStep();
    }
  }
  std::string FileText(const std::string& name) {
    std::vector<uint8_t> data;
    // The marker text keeps an absent file apart from one that exists but is empty.
    if (!plat::ReadFile(Res(name), data)) return "<missing>";
    return std::string(data.begin(), data.end());
  }
};

TEST_F(DataSaveTest, FileHoldsTheExactLinesAtTwoSampleTimes) {
  StartClock(2024, 3, 9, 12, 0, 0);
  // One entry for each layout: three signed words, an unsigned 32-bit value with two decimals
  // (4000000000 becomes 40000000.00), a 32-bit hex value padded to eight digits, and a string.
  ASSERT_TRUE(SaveDataSetup(Settings(tarn::kSaveFileByMinutes, 1, tarn::kSampleEverySeconds, 20),
                            {Entry(0x100, 3, tarn::kSaveDec, 1), Entry(0x110, 1, tarn::kSaveDec, 0, 1, 0, 2),
                             Entry(0x120, 1, tarn::kSaveHex, 0, 1), Entry(0x130, 3, tarn::kSaveString)}));
  WriteVarInt16(0x100, -5);
  WriteVarInt16(0x101, 7);
  WriteVarInt16(0x102, 1234);
  WriteVarInt32(0x110, int32_t(4000000000u));
  WriteVarInt32(0x120, 0x00ABCDEF);
  // Length 3 includes the closing zero byte, which ends the text before the count of 3 in the
  // entry could matter.
  WriteVarBytes(0x130, "hi", 3);
  const std::string header = "[0x0100]:,[0x0110]:,[0x0120]:,[0x0130]:,\n";
  const std::string first = "-5,7,1234,40000000.00,0x00ABCDEF,hi,\n";

  // Samples fall at seconds 20, 40 and 60. The first two wait in the buffer, and at second 60 the
  // sample is taken before the file is written, so the file holds three lines.
  Seconds(59);  // 12:00:59
  EXPECT_EQ(FileText("UserData.CSV"), "<missing>");
  Seconds(1);   // 12:01:00
  EXPECT_EQ(FileText("UserData.CSV"), header + first + first + first);
  EXPECT_EQ(SaveDataText(), header);

  WriteVarInt16(0x100, 99);
  WriteVarBytes(0x130, "ok!\0", 4);
  // The sample at 12:01:20 still sees 7 in 0x101, while those at 12:01:40 and 12:02:00 see -1. The
  // file has the same name as before and is replaced, not extended: the three older lines are
  // gone.
  Seconds(20);
  WriteVarInt16(0x101, -1);
  Seconds(40);  // 12:02:00
  EXPECT_EQ(FileText("UserData.CSV"), header + "99,7,1234,40000000.00,0x00ABCDEF,ok!,\n" +
                                          "99,-1,1234,40000000.00,0x00ABCDEF,ok!,\n" +
                                          "99,-1,1234,40000000.00,0x00ABCDEF,ok!,\n");
}

TEST_F(DataSaveTest, QuarterHourFilesWithTheDateInTheirName) {
  StartClock(2024, 3, 9, 23, 59, 0);
  SaveSettings s = Settings(tarn::kSaveFileByMinutes, 15, tarn::kSampleEverySeconds, 30, "Log");
  s.naming = 1;
  ASSERT_TRUE(SaveDataSetup(s, {Entry(0x10, 1, tarn::kSaveHex)}));
  // The minute runs over midnight, so the name carries the new day, 0310. The samples at 23:59:30
  // and 00:00:00 give the two lines.
  Seconds(60);  // 2024-03-10 00:00:00
  EXPECT_EQ(FileText("Log0310_0:0.CSV"), "[0x0010]:,\n0x0000,\n0x0000,\n");
  // At 00:14:00 the quarter is not yet full, so the midnight file is still the only one.
  Seconds(14 * 60);
  EXPECT_EQ(plat::ListFolder(root_ + "tmpEmu/Tarn_Set/Tarn_Res", "Log*").size(), 1u);
  Seconds(60);  // 00:15:00
  EXPECT_EQ(FileText("Log0310_0:15.CSV").substr(0, 11), "[0x0010]:,\n");
  // Month and day are padded to two digits, hour and minute are not: 1, 2, 3, 4 gives 0102_3:4.
  EXPECT_EQ(SaveFileName(1, 2, 3, 4), "Log0102_3:4.CSV");
}

TEST_F(DataSaveTest, NumberFormats) {
  // Decimals move the point without rounding: -105 with two gives -1.05. A nonzero intDigits keeps
  // only the lowest integer digits, so 123456 with 2 and 1 is 12345.6 cut to 45.6, while 0 keeps
  // them all. An unknown format such as 9 adds nothing to the line.
  struct Case {
    MySaveData entry;
    int32_t value;
    const char* text;
  } cases[] = {
      {Entry(0x20, 1, tarn::kSaveDec, 1, 0, 0, 2), -105, "-1.05,"},
      {Entry(0x20, 1, tarn::kSaveDec, 1, 0, 0, 3), 7, "0.007,"},
      {Entry(0x20, 1, tarn::kSaveDec, 1, 1, 2, 1), 123456, "45.6,"},
      {Entry(0x20, 1, tarn::kSaveDec, 1, 1, 2, 0), -123456, "-56,"},
      {Entry(0x20, 1, tarn::kSaveDec, 0, 0), 0xFFFF, "65535,"},
      {Entry(0x20, 1, tarn::kSaveDec, 1, 0), 0xFFFF, "-1,"},
      {Entry(0x20, 1, tarn::kSaveDec, 0, 1), int32_t(4000000000u), "4000000000,"},
      {Entry(0x20, 1, tarn::kSaveDec, 0, 1, 12, 9), 5, "0.000000005,"},
      {Entry(0x20, 1, tarn::kSaveHex), 0xABC, "0x0ABC,"},
      {Entry(0x20, 2, tarn::kSaveHex, 0, 1), 0x12345678, "0x12345678,0x00000000,"},
      {Entry(0x20, 1, 9), 1, ""},
      {Entry(0xFFFF, 3, tarn::kSaveDec, 0, 1), 1, ""},      // a 32-bit value past the end is left out
      {Entry(0xFFFE, 5, tarn::kSaveDec), 1, "0,1,"},
      {Entry(0xFFFF, 0, tarn::kSaveString), 0x4142, "AB,"},  // text ends at the end of the memory
  };
  for (const Case& c : cases) {
    // Without this, values left by the case before could show up in words the current case expects
    // to be 0.
    ZeroVarMemory();
    uint16_t at = uint16_t(c.entry.address);
    // For the entry at 0xFFFE the value goes one word higher, to 0xFFFF. The expected "0,1," then
    // shows that both remaining words are read and the other three of the count of 5 are left out.
    if (c.entry.int32Flag) WriteVarInt32(uint16_t(at), c.value);
    else WriteVarInt16(uint16_t(at + (at == 0xFFFE ? 1 : 0)), c.value);
    // A new setup restarts the buffer with its header. Variable 0x500 stays 0, so no file write
    // empties the buffer before it is compared.
    ASSERT_TRUE(SaveDataSetup(Settings(tarn::kSaveFileByVariable, 0x500, tarn::kSampleByVariable, 0x501), {c.entry}));
    WriteVarInt16(0x501, 1);
    SaveDataStep();
    char header[16];
    snprintf(header, sizeof header, "[0x%04X]:,\n", unsigned(at));
    EXPECT_EQ(SaveDataText(), std::string(header) + c.text + "\n") << c.text;
  }
}

TEST_F(DataSaveTest, VariableTriggersClearTheirVariables) {
  SaveSettings s = Settings(tarn::kSaveFileByVariable, 0x500, tarn::kSampleByVariable, 0x501, "D", "Bin");
  s.clearFlag = 1;
  ASSERT_TRUE(SaveDataSetup(s, {Entry(0x10, 1, tarn::kSaveHex)}));
  // Both trigger variables are 0 here, so the step adds no line.
  SaveDataStep();
  EXPECT_EQ(SaveDataText(), "[0x0010]:,\n");
  WriteVarInt16(0x501, 3);
  WriteVarInt16(0x10, 0x55);
  SaveDataStep();
  EXPECT_EQ(ReadVarInt16(0x501), 0);
  EXPECT_EQ(SaveDataText(), "[0x0010]:,\n0x0055,\n");
  // The sample variable was cleared by the step before, so this step writes the file without
  // adding a second line.
  WriteVarInt16(0x500, 1);
  SaveDataStep();
  EXPECT_EQ(ReadVarInt16(0x500), 0);
  EXPECT_EQ(FileText("D.Bin"), "[0x0010]:,\n0x0055,\n");
  EXPECT_EQ(SaveDataText(), "[0x0010]:,\n");

  // Without the clear flag the sample variable keeps its value and a line is taken every step.
  s.clearFlag = 0;
  ASSERT_TRUE(SaveDataSetup(s, {Entry(0x10, 1, tarn::kSaveHex)}));
  WriteVarInt16(0x501, 1);
  SaveDataStep();
  SaveDataStep();
  EXPECT_EQ(ReadVarInt16(0x501), 1);
  EXPECT_EQ(SaveDataText(), "[0x0010]:,\n0x0055,\n0x0055,\n");
}

TEST_F(DataSaveTest, BufferSizesAndZeroParameters) {
  ASSERT_TRUE(SaveDataSetup(Settings(tarn::kSaveFileByMinutes, 0, tarn::kSampleEverySeconds, 0), {Entry(0, 1, 1)}));
  // 517120 is 505 x 1024, the buffer size for minute and variable triggers alike.
  EXPECT_EQ(SaveDataBufferSize(), 517120u);
  StartClock(2024, 3, 9, 23, 58, 0);
  Seconds(180);  // through midnight: no line and no file with parameters 0
  EXPECT_EQ(SaveDataText(), "[0x0000]:,\n");
  EXPECT_TRUE(plat::ListFolder(root_ + "tmpEmu/Tarn_Set/Tarn_Res", "*").empty());

  ASSERT_TRUE(SaveDataSetup(Settings(tarn::kSaveFileByVariable, 0x500, 0, 1), {Entry(0, 1, 1)}));
  EXPECT_EQ(SaveDataBufferSize(), 517120u);
  ASSERT_TRUE(SaveDataSetup(Settings(tarn::kSaveFileBySize, 50, 0, 1), {Entry(0, 1, 1)}));
  // A size trigger of 50 gets 5 KB of room on top: 55 x 1024 = 56320 bytes.
  EXPECT_EQ(SaveDataBufferSize(), 55u * 1024);

  // Size trigger: the file is written once the text passes the size.
  ASSERT_TRUE(SaveDataSetup(Settings(tarn::kSaveFileBySize, 1, 0, 1, "S"), {Entry(0, 100, tarn::kSaveHex)}));
  // Each word takes 7 bytes ("0x0000,"), so a line is 100 x 7 + 1 = 701. After one second the text
  // has 712 bytes, below 1024; after two it has 1413 and is written whole, not cut at the limit.
  Seconds(1);
  EXPECT_EQ(FileText("S.CSV"), "<missing>");  // 11 + 701 bytes
  Seconds(1);
  EXPECT_EQ(FileText("S.CSV").size(), 11u + 2 * 701);
}

TEST_F(DataSaveTest, LinesThatDoNotFitAreWrittenOutOrDropped) {
  // Two entries of 32767 32-bit values: one line of about 720 KB never fits the 517120-byte buffer.
  ASSERT_TRUE(SaveDataSetup(Settings(tarn::kSaveFileByVariable, 0x500, tarn::kSampleByVariable, 0x501, "Big"),
                            {Entry(0, 32767, tarn::kSaveHex, 0, 1), Entry(0, 32767, tarn::kSaveHex, 0, 1)}));
  const std::string header = SaveDataText();
  // The trigger variable lies inside the saved range, but hex values have a fixed width, so
  // setting it does not change the line length.
  WriteVarInt16(0x501, 1);
  SaveDataStep();
  EXPECT_EQ(SaveDataText(), header);
  EXPECT_EQ(FileText("Big.CSV"), header);  // written out early, then the line was dropped

  // Lines of 229 KB: the third one writes the first two out and starts the next file.
  ASSERT_TRUE(SaveDataSetup(Settings(tarn::kSaveFileByVariable, 0x500, tarn::kSampleByVariable, 0x501, "Mid"),
                            {Entry(0, 20800, tarn::kSaveHex, 0, 1)}));
  const std::string header2 = SaveDataText();
  // A line is 20800 x 11 + 1 = 228801 bytes. Two lines and the header make 457613 and fit into
  // 517120; a third would need 686414. The variable is not cleared, so each step takes a line.
  WriteVarInt16(0x501, 1);
  SaveDataStep();
  SaveDataStep();
  size_t two = SaveDataText().size();
  EXPECT_LT(two, SaveDataBufferSize());
  SaveDataStep();
  // The header is taken off before halving, which gives the length of one line without repeating
  // the format here.
  size_t line = (two - header2.size()) / 2;
  EXPECT_EQ(FileText("Mid.CSV").size(), two);
  EXPECT_EQ(SaveDataText().size(), header2.size() + line);
}

TEST_F(DataSaveTest, FileNamesMustBePlainNames) {
  const char* names[][2] = {{"../x", "CSV"}, {"a/b", "CSV"}, {"a\\b", "CSV"}, {"", "CSV"}, {"..", "CSV"},
                            {"ok", "x/y"}, {"ok", ".."}};
  // Separators, an empty name and ".." are refused, and the type is checked as well as the name.
  // After a refused setup a step must still be harmless. An empty type is accepted.
  for (auto& n : names) {
    EXPECT_FALSE(SaveDataSetup(Settings(0, 0, 0, 1, n[0], n[1]), {Entry(0, 1, 1)})) << n[0] << " " << n[1];
    EXPECT_FALSE(SaveDataActive());
    SaveDataStep();
  }
  EXPECT_TRUE(SaveDataSetup(Settings(0, 0, 0, 1, "ok", ""), {Entry(0, 1, 1)}));
}

TEST_F(DataSaveTest, FailedWriteKeepsTheLinesForTheNextWrite) {
  ASSERT_TRUE(SaveDataSetup(Settings(tarn::kSaveFileByVariable, 0x500, tarn::kSampleByVariable, 0x501, "K"),
                            {Entry(0x10, 1, tarn::kSaveHex)}));
  // With the folder gone the file cannot be created, so the sampled line has to stay in the
  // buffer.
  ASSERT_TRUE(plat::DeleteTree(root_ + "tmpEmu/Tarn_Set/Tarn_Res"));
  WriteVarInt16(0x501, 1);
  WriteVarInt16(0x500, 1);
  SaveDataStep();
  EXPECT_EQ(SaveDataText(), "[0x0010]:,\n0x0000,\n");
  ASSERT_TRUE(plat::CreateFolder(root_ + "tmpEmu/Tarn_Set/Tarn_Res"));
  WriteVarInt16(0x500, 1);
  // Variable 0x501 still holds 1, so this step samples again before writing. The file therefore
  // has two lines, the kept one and the new one.
  SaveDataStep();
  EXPECT_EQ(FileText("K.CSV"), "[0x0010]:,\n0x0000,\n0x0000,\n");
}

}  // namespace
