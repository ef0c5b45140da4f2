// What Explorer and Windows read from cascadix.exe: its version information
// (name, version, description), its icon in the sizes a folder view and a
// title bar show, and its application manifest.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "windows/console_reading.h"

namespace {

// Checks the resources embedded in the built program by reading its file, without running it.
// Before each test the fixture loads the version block into memory and maps the executable as
// data; versionString looks up strings in the former, and resource copies raw bytes out of the
// latter. The tests compare these with values the build supplies as macros, have Windows make
// icons from the images, and search the manifest's text.
std::wstring programPath() {
    return cascadix::console_reading::windowsPath(CASCADIX_EXE);
}

// The resource types, by number: the headers name them in the narrow form.
const LPCWSTR IconType = MAKEINTRESOURCEW(3);
const LPCWSTR IconGroupType = MAKEINTRESOURCEW(14);
const LPCWSTR ManifestType = MAKEINTRESOURCEW(24);

// Widens char by char with no code page conversion, which is right for ASCII text only.
std::wstring wide(const char* text) {
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Holds the two views of the executable that the tests query: the version block and the module
// mapped as data.
class ProgramResources : public ::testing::Test {
  protected:
    void SetUp() override {
        DWORD ignored = 0;
        // The version block is fetched in two steps, its size first and then its bytes. A failed
        // assertion leaves SetUp early, with module_ still null.
        const DWORD size = GetFileVersionInfoSizeW(programPath().c_str(), &ignored);
        ASSERT_GT(size, 0u) << "no version information";
        version_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(programPath().c_str(), 0, size, version_.data()));
        // As a data file the executable is mapped without running its code or loading the DLLs it
        // imports.
        module_ = LoadLibraryExW(programPath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be no module to free.
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }

    // A string of the version information in US English, Unicode.
    std::wstring versionString(const wchar_t* name) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        void* value = nullptr;
        UINT length = 0;
        // A missing or empty string yields a visible placeholder, so the comparison fails with a
        // readable message.
        if (!VerQueryValueW(version_.data(), path.c_str(), &value, &length) || length == 0) {
            return L"(none)";
        }
        // The value points into version_; returning a wstring copies it up to its terminating
        // zero.
        return static_cast<const wchar_t*>(value);
    }

    // Returns a copy of the resource's bytes, or an empty string when it is not found. The length
    // comes from SizeofResource because binary data may contain zeros and need not end in one.
    std::string resource(LPCWSTR type, LPCWSTR name) {
        const HRSRC found = FindResourceW(module_, name, type);
        if (found == nullptr) {
            return {};
        }
        const char* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return data != nullptr ? std::string(data, SizeofResource(module_, found)) : std::string();
    }

    std::vector<char> version_;
    HMODULE module_ = nullptr;
};

TEST_F(ProgramResources, NameVersionAndDescription) {
    const struct {
        const wchar_t* name;
        std::wstring value;
    } strings[] = {
        {L"ProductName", L"CASCADIX"},
        {L"FileDescription", L"CASCADIX: " + wide(CASCADIX_DESCRIPTION)},
        {L"FileVersion", wide(CASCADIX_VERSION)},
        {L"ProductVersion", wide(CASCADIX_VERSION)},
        {L"OriginalFilename", L"cascadix.exe"},
        {L"CompanyName", L"The CASCADIX developers"},
    };
    for (const auto& s : strings) {
        EXPECT_EQ(versionString(s.name), s.value) << s.name;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The path "\\" names the root block, whose fixed, numeric part is checked apart from the
    // strings above. `fixed` points into version_ and is not freed.
    ASSERT_TRUE(VerQueryValueW(version_.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two 16-bit parts: version 1.2.3 is 0x00010002 in MS and 0x00030000 in LS,
    // giving "1.2.3" here and leaving 0 as the fourth part.
    const std::string dotted = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                               std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                               std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(dotted, CASCADIX_VERSION);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

// The icon group holds an image for each size Explorer and the title bar
// ask for, and each is an icon Windows can make.
TEST_F(ProgramResources, AnIconInEverySizeShown) {
    const std::string group = resource(IconGroupType, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(group.empty()) << "no icon";
    for (const int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        // The group is only a directory of images. This picks the entry that fits the size best
        // and returns the number of its icon resource, or 0 on failure.
        const int id =
            LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(const_cast<char*>(group.data())),
                                        TRUE, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(id, 0);
        std::string image = resource(IconType, MAKEINTRESOURCEW(id));
        ASSERT_FALSE(image.empty());
        const HICON icon = CreateIconFromResourceEx(reinterpret_cast<PBYTE>(image.data()),
                                                    static_cast<DWORD>(image.size()), TRUE,
                                                    0x00030000, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        // An icon without a colour bitmap leaves `bitmap` zeroed, and the size checks then fail.
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        EXPECT_EQ(bitmap.bmHeight, size);
        // GetIconInfo creates both bitmaps for the caller, so they are deleted separately from the
        // icon.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

// The manifest Windows reads when it starts the program: its name and
// version, run as the user who starts it, meant for Windows 10 and 11.
TEST_F(ProgramResources, AManifestThatAsksForNoElevation) {
    // Number 1 is where Windows looks for an executable's manifest when it creates the process.
    const std::string manifest = resource(ManifestType, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    // The parts are matched as literal text, not as parsed XML, so a change of spacing or
    // attribute order in the manifest fails the test. The assembly version has four parts, hence
    // ".0" after a version such as 1.2.3.
    for (const std::string& part : {
             std::string("<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\""),
             "name=\"CASCADIX\" version=\"" + std::string(CASCADIX_VERSION) + ".0\"",
             std::string("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"),
             std::string("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"),
         }) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

}  // namespace
