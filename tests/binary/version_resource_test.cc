// Numvale.dll's version resource, read through version.dll as Windows'
// file properties and installers read it, carries the version of numvale.h.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "numvale.h"

namespace {

class VersionResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The DLL this program loaded when it started, the one every other test
    // uses too; one call keeps it among the program's imports.
    Decfloat34 zero;
    Decfloat34Zero(&zero);
    HMODULE library = GetModuleHandleA("Numvale.dll");
    ASSERT_NE(nullptr, library) << "Numvale.dll is not loaded";
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(library, path, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    path_ = path;

    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_NE(0u, size) << "no version resource in " << path_ << " (error "
                        << GetLastError() << ")";
    info_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info_.data()));
  }

  std::string path_;
  std::vector<char> info_;
};

TEST_F(VersionResourceTest, FixedInfoHoldsTheHeadersVersion) {
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info_.data(), "\\",
                             reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(0xFEEF04BDu, fixed->dwSignature);
  // Both versions read MAJOR.MINOR.PATCH.0.
  for (DWORD ms : {fixed->dwFileVersionMS, fixed->dwProductVersionMS}) {
    EXPECT_EQ(NUMVALE_VERSION_MAJOR, HIWORD(ms));
    EXPECT_EQ(NUMVALE_VERSION_MINOR, LOWORD(ms));
  }
  for (DWORD ls : {fixed->dwFileVersionLS, fixed->dwProductVersionLS}) {
    EXPECT_EQ(NUMVALE_VERSION_PATCH, HIWORD(ls));
    EXPECT_EQ(0, LOWORD(ls));
  }
  EXPECT_EQ(static_cast<DWORD>(VFT_DLL), fixed->dwFileType);
}

struct StringCase {
  const char* name;
  const char* value;
};

constexpr StringCase kStringCases[] = {
    {"ProductName", "Numvale"},
    {"FileVersion", NUMVALE_VERSION_STRING},
    {"ProductVersion", NUMVALE_VERSION_STRING},
    {"OriginalFilename", "Numvale.dll"},
    {"InternalName", "Numvale"},
};

TEST_F(VersionResourceTest, StringsNameTheLibraryAndTheHeadersVersion) {
  // The strings sit in the table of the resource's first language and code
  // page, as Explorer looks them up.
  struct Translation {
    WORD language;
    WORD code_page;
  };
  Translation* translation = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info_.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  ASSERT_GE(length, sizeof(Translation));

  for (const StringCase& c : kStringCases) {
    SCOPED_TRACE(c.name);
    char key[96];
    std::snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\%s",
                  translation->language, translation->code_page, c.name);
    char* value = nullptr;
    UINT value_length = 0;
    ASSERT_TRUE(VerQueryValueA(info_.data(), key,
                               reinterpret_cast<void**>(&value), &value_length))
        << "no " << key << " in " << path_;
    EXPECT_STREQ(c.value, value);
  }
}

}  // namespace
