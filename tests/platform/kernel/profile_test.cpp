// Private-profile files: lookups, defaults, cutting, edits that keep the rest of the file,
// where bare names live, and the Windows directory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "tests/platform/kernel/temp_dir.h"

using namespace w16;
using kernel_test::ReadAll;
using kernel_test::TempDir;
using kernel_test::WriteAll;

namespace {

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer that getenv returned. A null value asks for the variable to be unset during the
    // test.
    if (const char* old = ::getenv(name)) m_old = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // The optional keeps "was not set" apart from "was set to the empty text", so a variable that
    // did not exist is removed again instead of being left empty.
    if (m_old) {
      ::setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
      ::unsetenv(m_name.c_str());
    }
  }

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

// The order of the members matters. They are built from top to bottom, and each initializer uses
// the one before it; they are destroyed in reverse, so the environment is restored before the
// temporary directory goes.
class KernelProfile : public ::testing::Test {
 protected:
  TempDir m_dir;
  // The path is only named here, not created. Several tests check that it still does not exist
  // after a read or a delete.
  std::string m_config = m_dir / "config";
  ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.c_str()};

  // This has to match what the library derives from XDG_CONFIG_HOME, since the tests use it to
  // look at the files directly.
  std::string windows_dir() const { return m_config + "/sterex"; }
  std::string ini(const std::string& name = "STEREX.INI") const {
    return windows_dir() + "/" + name;
  }
  void write_ini(const std::string& text) {
    std::filesystem::create_directories(windows_dir());
    WriteAll(ini(), text);
  }
  // Every lookup through this helper also checks the returned count, which leaves out the
  // terminator. The size passed must not exceed the 256 bytes of the local buffer.
  std::string get(const char* section, const char* key, const char* def = "<default>",
                  int size = 80, const char* file = "STEREX.INI") {
    char buffer[256];
    // The buffer starts without any null, so a call that forgets the terminator gives a wrong
    // length instead of passing by luck.
    std::memset(buffer, 'X', sizeof buffer);
    int n = GetPrivateProfileString(section, key, def, buffer, size, file);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer))) << "the count is what was copied";
    return buffer;
  }
};

TEST_F(KernelProfile, MissingFileSectionOrKeyGivesDefaultAndCreatesNothing) {
  EXPECT_EQ(get("Output", "Rows"), "<default>");
  EXPECT_EQ(GetPrivateProfileInt("Output", "Rows", 600, "STEREX.INI"), 600);
  EXPECT_EQ(get("Output", "Rows", nullptr), "") << "no default text is the empty text";
  EXPECT_FALSE(std::filesystem::exists(m_config)) << "reading never creates the directory";

  write_ini("[Output]\nRows=480\n");
  EXPECT_EQ(get("Scene", "Rows"), "<default>");
  EXPECT_EQ(get("Output", "Cols"), "<default>");
  EXPECT_EQ(GetPrivateProfileInt("Output", "Cols", 800, "STEREX.INI"), 800);
  // The result is cut to 16 bits, the default included: -1 comes back as 0xFFFF.
  EXPECT_EQ(GetPrivateProfileInt("Output", "Cols", -1, "STEREX.INI"), 0xFFFF);
  EXPECT_EQ(get("Output", "Rows", "x", 80, "OTHER.INI"), "x");
  EXPECT_FALSE(std::filesystem::exists(ini("OTHER.INI")));
}

TEST_F(KernelProfile, LookupIgnoresCaseAndBlanksAndReadsTheFirstOccurrence) {
  // The text mixes the forms a hand-edited file may have. A value starts after the first equals
  // sign, so "Name = a = b" gives "a = b", and blanks around names and values are dropped. Text
  // after the closing bracket of a header is ignored.
  write_ini(
      "; settings\n"
      "stray=before any section\n"
      "[Output]\n"
      "  Rows = 480  \n"
      "cols=640\n"
      "\t[ scene ]  ; trailing note\n"
      "EyeDistance\t=\t65.5\t\n"
      "Name = a = b\n"
      "Empty=\n"
      "Dup=first\n"
      "Dup=second\n"
      "no equals sign\n"
      "=no key\n"
      "[Output]\n"
      "Rows=111\n"
      "Extra=later section\n");
  // Section and key as passed by the caller are trimmed and compared without case too, not only
  // those in the file.
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Output", "Rows", "480"},
      {"OUTPUT", "ROWS", "480"},
      {" output ", " rows ", "480"},
      {"Output", "Cols", "640"},
      {"Scene", "eyedistance", "65.5"},
      {"Scene", "Name", "a = b"},
      {"Scene", "Empty", ""},
      {"Scene", "Dup", "first"},
      {"Scene", "no equals sign", "<default>"},
      {"Output", "Extra", "<default>"},  // a repeated section is not read
      {"Output", "stray", "<default>"},  // lines before the first section belong to none
  };
  for (const Case& c : cases) {
    EXPECT_EQ(get(c.section, c.key), c.expected) << c.section << "/" << c.key;
  }
}

TEST_F(KernelProfile, QuotedValuesAndAByteOrderMarkReadAsPublished) {
  // One pair of equal quotes is removed if it encloses the whole value after trimming. "Inner"
  // therefore loses its first and last quote and keeps the two in the middle, while a single quote
  // mark or two different ones stay as they are.
  write_ini(
      "\xEF\xBB\xBF[Scene]\n"
      "Double=\"10\"\n"
      "Single= 'two words' \n"
      "Inner=\"a\" and \"b\"\n"
      "Unpaired=\"open\n"
      "Mixed=\"x'\n"
      "Lone=\"\n"
      "EmptyPair=''\n");
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"Double", "10"},  {"Single", "two words"}, {"Inner", "a\" and \"b"}, {"Unpaired", "\"open"},
      {"Mixed", "\"x'"}, {"Lone", "\""},          {"EmptyPair", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(get("Scene", c.key), c.expected) << c.key;
  EXPECT_EQ(GetPrivateProfileInt("Scene", "Double", 0, "STEREX.INI"), 10u);

  // A write keeps the mark, and the section after it is still found.
  EXPECT_TRUE(WritePrivateProfileString("Scene", "Double", "11", "STEREX.INI"));
  // The 21 bytes are 3 for the mark, 8 for the header line and 10 for the new key line. The quotes
  // of the old value are gone because the whole value is replaced.
  EXPECT_EQ(ReadAll(ini()).substr(0, 21), "\xEF\xBB\xBF[Scene]\nDouble=11\n");
  char list[64];
  // The 6 counts the five letters and the null that ends the name, but not the second null that
  // ends the list.
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", list, sizeof list, "STEREX.INI"), 6);
  EXPECT_STREQ(list, "Scene");

  // Only at the very start of the file is it a mark.
  write_ini("\n\xEF\xBB\xBF[Scene]\nDouble=1\n");
  // The mark's bytes are now ordinary text in front of the bracket, so the line is no header and
  // the key after it belongs to no section.
  EXPECT_EQ(get("Scene", "Double"), "<default>");
}

TEST_F(KernelProfile, IntegersTakeTheLeadingNumber) {
  // Results are taken modulo 65536: 70000 - 65536 = 4464, and -5 becomes 65536 - 5 = 65531. Text
  // without a leading number gives 0, not the default; the default of 1234 appears only for the
  // empty value.
  struct Case {
    const char* text;
    UINT expected;
  } cases[] = {
      {"480", 480},           {"+7", 7},  {"-5", 65531},  // -5 as a 16-bit value
      {"12abc", 12},          {"abc", 0}, {"-", 0},      {"70000", 4464}, {"65535", 65535},
      {"99999999999", 59391}, {"1.9", 1}, {" 42 ", 42},  {"", 1234},  // empty counts as missing
  };
  for (const Case& c : cases) {
    write_ini(std::string("[S]\nK=") + c.text + "\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 1234, "STEREX.INI"), c.expected) << c.text;
  }
}

TEST_F(KernelProfile, TextIsCutToTheBuffer) {
  write_ini("[S]\nK=0123456789\n");
  // The size includes the terminator. Ten characters need 11, a size of 10 leaves room for nine,
  // and a size of 1 gives the empty text.
  struct Case {
    int size;
    const char* expected;
  } cases[] = {{11, "0123456789"}, {80, "0123456789"}, {10, "012345678"}, {5, "0123"}, {1, ""}};
  for (const Case& c : cases) EXPECT_EQ(get("S", "K", "", c.size), c.expected) << c.size;
  EXPECT_EQ(get("S", "Missing", "defaultdefault", 8), "default") << "the default is cut too";

  // With a size of 0 there is not even room for a terminator, so the buffer must stay untouched.
  char untouched[4] = "abc";
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", untouched, 0, "STEREX.INI"), 0);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(GetPrivateProfileString("S", "K", "", nullptr, 10, "STEREX.INI"), 0);
}

TEST_F(KernelProfile, KeysAndSectionsCanBeListed) {
  write_ini("[A]\nx=1\nY=2\nx=3\n[B]\n[a]\nz=4\n");
  char buffer[32];
  // A null key asks for the names of the keys. The count of 4 covers "x", "Y" and a null after
  // each; the fifth byte compared is the null that closes the list. z is absent because [a]
  // repeats [A], and only the first section of a name is read.
  EXPECT_EQ(GetPrivateProfileString("a", nullptr, "", buffer, sizeof buffer, "STEREX.INI"), 4);
  EXPECT_EQ(std::string(buffer, 5), std::string("x\0Y\0\0", 5)) << "each name once, in order";
  // A null section asks for the section names; [a] is left out as a repeat of [A].
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "STEREX.INI"), 4);
  EXPECT_EQ(std::string(buffer, 5), std::string("A\0B\0\0", 5));
  // Cut within the last name, still ended by two nulls.
  write_ini("[S]\nalpha=1\nbeta=2\n");
  // The full list would take 12 bytes: "alpha" and "beta" with their nulls and the closing one.
  // With 9 bytes, two are kept for the final nulls, which leaves 7 for "alpha", its null and "b".
  EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buffer, 9, "STEREX.INI"), 7);
  EXPECT_EQ(std::string(buffer, 9), std::string("alpha\0b\0\0", 9));
  EXPECT_EQ(GetPrivateProfileString("None", nullptr, "", buffer, 9, "STEREX.INI"), 0);
  EXPECT_EQ(buffer[0], '\0');
}

TEST_F(KernelProfile, FirstWriteCreatesDirectoryFileSectionAndKey) {
  ASSERT_FALSE(std::filesystem::exists(m_config));
  EXPECT_TRUE(WritePrivateProfileString("Output", "Rows", "600", "STEREX.INI"));
  EXPECT_EQ(ReadAll(ini()), "[Output]\nRows=600\n");
  struct stat st;
  ASSERT_EQ(::stat(windows_dir().c_str(), &st), 0);
  // The directory is made for its owner alone, so other users can neither list nor enter it.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(get("output", "rows"), "600");

  EXPECT_TRUE(WritePrivateProfileString("Output", "Cols", "800", "STEREX.INI"));
  EXPECT_TRUE(WritePrivateProfileString("Scene", "EyeDistance", "90.00", "STEREX.INI"));
  EXPECT_TRUE(WritePrivateProfileString("output", "ROWS", "4464", "STEREX.INI"));
  // A new key joins the end of its section, and a new section is set off by a blank line. The
  // write to "output" and "ROWS" finds the existing names without regard to case and keeps their
  // spelling.
  EXPECT_EQ(ReadAll(ini()), "[Output]\nRows=4464\nCols=800\n\n[Scene]\nEyeDistance=90.00\n");
}

TEST_F(KernelProfile, WritesKeepCommentsUnknownKeysAndOrder) {
  // Each case starts again from this text. The trailing "; typed", the comment between the
  // sections and the blanks around the last equals sign are there to show which bytes a write may
  // touch.
  const std::string before =
      "; Sterex settings\n"
      "[Output]\n"
      "Rows=600 ; typed\n"
      "Unknown=kept\n"
      "\n"
      "; next\n"
      "[Scene]\n"
      "EyeDistance = 90\n";
  // A null text deletes the key, and a null key deletes the section. Changing a value rewrites its
  // whole line, so "; typed" goes, while untouched lines stay byte for byte. A new key goes in
  // before the blank line that ends the section's entries. A deleted section runs up to the next
  // header, so "; next" disappears with [Output] but stays when [Scene] is removed. Deleting
  // something that is not there succeeds and changes nothing.
  struct Case {
    const char* section;
    const char* key;
    const char* text;
    std::string after;
  } cases[] = {
      {"Output", "rows", "480",
       "; Sterex settings\n[Output]\nRows=480\nUnknown=kept\n\n; next\n[Scene]\nEyeDistance = "
       "90\n"},
      {"Output", "Cols", "640",
       "; Sterex settings\n[Output]\nRows=600 ; typed\nUnknown=kept\nCols=640\n\n; next\n[Scene]\n"
       "EyeDistance = 90\n"},
      {"Scene", "PictureDistance", "300",
       "; Sterex settings\n[Output]\nRows=600 ; typed\nUnknown=kept\n\n; next\n[Scene]\n"
       "EyeDistance = 90\nPictureDistance=300\n"},
      {"Surface", "Average", "1", before + "\n[Surface]\nAverage=1\n"},
      {"Output", "Unknown", nullptr,
       "; Sterex settings\n[Output]\nRows=600 ; typed\n\n; next\n[Scene]\nEyeDistance = 90\n"},
      {"Output", nullptr, nullptr, "; Sterex settings\n[Scene]\nEyeDistance = 90\n"},
      {"Scene", nullptr, nullptr,
       "; Sterex settings\n[Output]\nRows=600 ; typed\nUnknown=kept\n\n; next\n"},
      {"Missing", "Key", nullptr, before},
      {"Missing", nullptr, nullptr, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + (c.key ? c.key : "(null)"));
    write_ini(before);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.text, "STEREX.INI"));
    EXPECT_EQ(ReadAll(ini()), c.after);
  }
}

TEST_F(KernelProfile, WritesKeepTheFilesLineEndings) {
  write_ini("[Output]\r\nRows=600\r\n");
  EXPECT_TRUE(WritePrivateProfileString("Output", "Cols", "800", "STEREX.INI"));
  EXPECT_TRUE(WritePrivateProfileString("Output", "Rows", "480", "STEREX.INI"));
  // The added line ends in CR LF like the rest of the file. The carriage return must not count as
  // part of a value, which the lookup below confirms.
  EXPECT_EQ(ReadAll(ini()), "[Output]\r\nRows=480\r\nCols=800\r\n");
  EXPECT_EQ(get("Output", "Rows"), "480");
}

TEST_F(KernelProfile, DeletingFromAMissingFileCreatesNothing) {
  // Nothing to delete counts as success, so no directory, file or lock may appear on the way to
  // that answer.
  EXPECT_TRUE(WritePrivateProfileString("Output", "Rows", nullptr, "STEREX.INI"));
  EXPECT_TRUE(WritePrivateProfileString("Output", nullptr, nullptr, "STEREX.INI"));
  EXPECT_FALSE(std::filesystem::exists(m_config));
}

TEST_F(KernelProfile, WritesThatWouldReadBackAsSomethingElseAreRefused) {
  const std::string before = "[Output]\nRows=600\n";
  // Each entry would break the line structure if written as given. A line break in the value
  // starts a new line, here even a new section; a bracket in a section name closes the header
  // early; an equals sign in a key moves the split; a leading semicolon or bracket turns the key
  // line into a comment or a header. Blank keys and empty or null sections name nothing.
  struct Case {
    const char* section;
    const char* key;
    const char* text;
  } cases[] = {
      {"Output", "Rows", "1\n[Output]\nDefaultPattern=/elsewhere"},
      {"Output", "Rows", "1\r2"},
      {"Out]put", "Rows", "1"},
      {"Out\nput", "Rows", "1"},
      {"", "Rows", "1"},
      {"Output", "Ro=ws", "1"},
      {"Output", "  ", "1"},
      {"Output", ";Rows", "1"},
      {"Output", "[Rows", "1"},
      {nullptr, "Rows", "1"},
  };
  for (const Case& c : cases) {
    // The file is written afresh so that one case cannot hide or cause a failure in the next.
    write_ini(before);
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.text, "STEREX.INI"))
        << (c.section ? c.section : "(null)") << "/" << c.key;
    EXPECT_EQ(ReadAll(ini()), before);
  }
  EXPECT_FALSE(WritePrivateProfileString("Output", "Rows", "1", nullptr));
  EXPECT_FALSE(WritePrivateProfileString("Output", "Rows", "1", ""));
}

TEST_F(KernelProfile, NameWithADirectoryIsUsedAsItIs) {
  const std::string path = m_dir / "elsewhere.ini";
  // A slash in the name bypasses the Windows directory, for reading as well as writing, so the
  // configuration directory is not created either.
  EXPECT_EQ(ResolveProfilePath(path.c_str()), path);
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "v", path.c_str()));
  EXPECT_EQ(ReadAll(path), "[S]\nK=v\n");
  EXPECT_EQ(get("S", "K", "", 80, path.c_str()), "v");
  EXPECT_FALSE(std::filesystem::exists(m_config));
  // Its directory is not created: only the Windows directory is.
  const std::string missing = m_dir / "no/such/dir.ini";
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", missing.c_str()));
  EXPECT_FALSE(std::filesystem::exists(m_dir / "no"));
}

TEST_F(KernelProfile, ExistingFileIsFoundWithoutRegardToCase) {
  std::filesystem::create_directories(windows_dir());
  WriteAll(ini("sterex.ini"), "[Output]\nRows=480\n");
  // The path returned has the spelling found on disk, not the one asked for. Reads and writes both
  // go through it; otherwise a write would start a second file beside the first and the settings
  // would be split between them.
  EXPECT_EQ(ResolveProfilePath("STEREX.INI"), ini("sterex.ini"));
  EXPECT_EQ(GetPrivateProfileInt("Output", "Rows", 600, "STEREX.INI"), 480);
  EXPECT_TRUE(WritePrivateProfileString("Output", "Cols", "640", "STEREX.INI"));
  EXPECT_EQ(ReadAll(ini("sterex.ini")), "[Output]\nRows=480\nCols=640\n");
  EXPECT_FALSE(std::filesystem::exists(ini("STEREX.INI")));
}

TEST_F(KernelProfile, WriteThroughASymbolicLinkKeepsTheLink) {
  const std::string real = m_dir / "real.ini";
  WriteAll(real, "[S]\nK=old\n");
  std::filesystem::create_directories(windows_dir());
  std::filesystem::create_symlink(real, ini());
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "new", "STEREX.INI"));
  // Renaming a new file over the link itself would put a plain file in its place and leave the old
  // text in real.ini. The replacement therefore has to happen at the link's target.
  EXPECT_TRUE(std::filesystem::is_symlink(ini()));
  EXPECT_EQ(ReadAll(real), "[S]\nK=new\n");
}

TEST_F(KernelProfile, UnreadableFileIsNotReplaced) {
  // This makes the path exist without being readable as a file. A write must not take that for a
  // missing file and start a new one, while a read simply falls back to the default.
  std::filesystem::create_directories(ini());  // a directory where the file should be
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", "STEREX.INI"));
  EXPECT_TRUE(std::filesystem::is_directory(ini()));
  EXPECT_EQ(get("S", "K"), "<default>");
}

TEST_F(KernelProfile, ReadOnlyFileIsNotReplaced) {
  // The file's directory is writable, so only the file's own permission keeps it.
  const std::string text = "[S]\nK=1\n";
  write_ini(text);
  // Renaming over a file needs write permission on the directory, not on the file, so the system
  // would not stop the replacement by itself. The write has to look at the file's own mode first.
  ASSERT_EQ(::chmod(ini().c_str(), 0444), 0);
  const auto names = [&] {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(windows_dir()))
      found.push_back(e.path().filename());
    return found;
  };
  const std::vector<std::string> before = names();
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "2", "STEREX.INI"));
  // Both kinds of deletion rewrite the file too, so they are refused in the same way as a new
  // value.
  EXPECT_FALSE(WritePrivateProfileString("S", "K", nullptr, "STEREX.INI"));
  EXPECT_FALSE(WritePrivateProfileString("S", nullptr, nullptr, "STEREX.INI"));
  EXPECT_EQ(ReadAll(ini()), text);
  struct stat st;
  ASSERT_EQ(::stat(ini().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_EQ(names(), before);  // no lock or temporary file either
}

TEST_F(KernelProfile, ReplacedFileKeepsItsPermissions) {
  write_ini("[S]\nK=1\n");
  ASSERT_EQ(::chmod(ini().c_str(), 0640), 0);
  // The contents end up in a new file that takes the old one's place, so the mode has to be
  // carried over. Without that, the file would get whatever mode the new one was created with.
  EXPECT_TRUE(WritePrivateProfileString("S", "K", "2", "STEREX.INI"));
  struct stat st;
  ASSERT_EQ(::stat(ini().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(KernelWindowsDirectory, FollowsTheConfigurationDirectory) {
  TempDir dir;
  const std::string home = dir / "home";
  // HOME points to a path that is never created; the test only compares how names are built. This
  // object lives outside the loop, so it holds for each of the cases.
  ScopedEnv home_env("HOME", home.c_str());
  // A trailing slash is dropped so that none is doubled. Unset, empty and relative values of
  // XDG_CONFIG_HOME fall back to .config under HOME.
  struct Case {
    const char* xdg;
    std::string expected;
  } cases[] = {
      {"/cfg", "/cfg/sterex"},
      {"/cfg/", "/cfg/sterex"},
      {nullptr, home + "/.config/sterex"},
      {"", home + "/.config/sterex"},
      {"relative/dir", home + "/.config/sterex"},  // only an absolute path counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    // Being local to the loop body, this puts the variable back at the end of each round before
    // the next case sets it.
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    char buffer[256];
    // On success the count leaves out the terminator, but a buffer that is too small gets the size
    // including it. For "/cfg/sterex" that is 11 in the first case and 12 in the second.
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), c.expected.size());
    EXPECT_EQ(buffer, c.expected);
    EXPECT_EQ(ResolveProfilePath("STEREX.INI"), c.expected + "/STEREX.INI");
    // Too small a buffer: the size needed, terminator included, and nothing written.
    buffer[0] = '#';
    EXPECT_EQ(GetWindowsDirectory(buffer, 4), c.expected.size() + 1);
    EXPECT_EQ(buffer[0], '#');
    // A null buffer with size 0 is the way to ask for the needed size before allocating.
    EXPECT_EQ(GetWindowsDirectory(nullptr, 0), c.expected.size() + 1);
  }
  // No name gives an empty path rather than the bare Windows directory, which a caller could take
  // for a file.
  EXPECT_EQ(ResolveProfilePath(nullptr), "");
  EXPECT_EQ(ResolveProfilePath(""), "");
}

}  // namespace
