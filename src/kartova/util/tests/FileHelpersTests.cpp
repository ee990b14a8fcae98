#include "kartova/util/FileSaveHelper.hpp"
#include "kartova/util/ManagerFileManager.hpp"
#include "kartova/util/ResourcesFileManager.hpp"

#include "LogCapture.hpp"

#include "foundation/FileLocations.hpp"
#include "support/KartovaTest.hpp"

#include <gmock/gmock.h>
#include <fstream>
#include <sstream>

namespace kartova {
namespace {

namespace fs = std::filesystem;
using Kind = ResourcesFileManager::ResourceListsDirecoties;
using test::LogCapture;

class FileHelpersTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        bundle = makeTempDir("bundle");
        foundation::FileLocations::setBundleResources(bundle);
        documents = foundation::FileLocations::documents();
    }
    static void write(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static ResourcesFileManager manager(Kind kind) {
        return ResourcesFileManager(SearchPathDirectory::documentDirectory, kind);
    }

    fs::path bundle;
    fs::path documents;
};

TEST(ResourceListsDirecoties, FolderNamesRoundTripExactly) {
    for (auto kind : {Kind::themes, Kind::languages, Kind::platforms, Kind::other}) {
        EXPECT_EQ(ResourcesFileManager::fromString(ResourcesFileManager::toString(kind)), kind);
    }
    EXPECT_EQ(ResourcesFileManager::toString(Kind::languages), "Languages");
    EXPECT_EQ(ResourcesFileManager::fromString("themes"), std::nullopt);
}

TEST_F(FileHelpersTest, LanguageFilesLieDirectlyInTheirFolder) {
    const auto languages = manager(Kind::languages);
    for (const char* name : {"Standard-he", "Brand-he", "Brand"}) {
        EXPECT_EQ(languages.destinationPathForJson(name), documents / "Languages" / (std::string(name) + ".json"));
    }
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(documents / "Languages")) entries.push_back(entry.path());
    EXPECT_TRUE(entries.empty()) << "no language subfolder is made";
}

TEST_F(FileHelpersTest, FilePathFindsExistingJsonAndLogsAMissingOne) {
    const auto themes = manager(Kind::themes);
    fs::create_directories(documents / "Themes");
    write(documents / "Themes" / "Dark.json", "{}");
    EXPECT_EQ(themes.filePath("Dark"), documents / "Themes" / "Dark.json");

    LogCapture capture;
    EXPECT_EQ(themes.filePath("Light"), std::nullopt);
    EXPECT_THAT(capture.lines(),
                ::testing::ElementsAre("[Core] [[\"Light registering Error: The Light.json could not be finded because "
                                       "file doesn\\'t exist at destination path.\"]]"));
}

TEST_F(FileHelpersTest, NamesThatLeaveTheFolderAreRefused) {
    fs::create_directories(documents / "Themes");
    write(documents / "secret.json", "{}");
    LogCapture capture;
    for (const char* name : {"../secret", "a/b", "..", "x..y", ""}) {
        EXPECT_EQ(manager(Kind::themes).filePath(name), std::nullopt) << name;
        EXPECT_EQ(manager(Kind::languages).destinationPathForJson(name), std::nullopt) << name;
        EXPECT_EQ(manager(Kind::other).copyPlistToStorage(name, bundle), std::nullopt) << name;
    }
    EXPECT_FALSE(capture.lines().empty());
}

TEST_F(FileHelpersTest, CreateDirectoryLogsItsOwnFolderNameOnFailure) {
    LogCapture capture;
    manager(Kind::themes).createDirectory("missing/child");  // intermediate folders are not made
    EXPECT_FALSE(fs::exists(documents / "missing"));
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::StartsWith("[Core] [\"Message: Could not create directory Themes with error: "));

    capture.clear();
    write(documents / "Other", "a file where the folder would be");
    manager(Kind::other).createDirectory("Other");
    EXPECT_TRUE(capture.lines().empty()) << "anything already there stops it";
}

TEST_F(FileHelpersTest, CopyPlistKeepsAnExistingDestination) {
    const auto other = manager(Kind::other);
    write(bundle / "Platform.plist", "template one");
    const auto copied = other.copyPlistToStorage("Platform", bundle);
    ASSERT_EQ(copied, documents / "Other" / "Platform.plist");
    EXPECT_EQ(read(*copied), "template one");

    write(bundle / "Platform.plist", "template two");
    EXPECT_EQ(other.copyPlistToStorage("Platform", bundle), copied);
    EXPECT_EQ(read(*copied), "template one");
}

TEST_F(FileHelpersTest, CopyPlistWithoutTemplateLogsAndGivesNone) {
    LogCapture capture;
    EXPECT_EQ(manager(Kind::other).copyPlistToStorage("Platform", bundle), std::nullopt);
    EXPECT_EQ(manager(Kind::other).copyPlistToStorage("Platform", std::nullopt), std::nullopt);
    const std::string line = "[Core] [[\"Platform theme registered with error: The Platform.plist could not be "
                             "initialized because it does not exist in the main bundle.\"]]";
    EXPECT_THAT(capture.lines(), ::testing::ElementsAre(line, line));
}

TEST_F(FileHelpersTest, FileSaveHelperPathsAndRoundTrip) {
    const FileSaveHelper helper("preferences", FileSaveHelper::FileExtension::json, "", SearchPathDirectory::documentDirectory);
    EXPECT_EQ(helper.fileName(), "preferences.json");
    EXPECT_EQ(helper.subDirectory(), "/");
    EXPECT_EQ(helper.fullyQualifiedPath(), documents.string() + "//preferences.json");

    const Json list = Json::parse(R"([{"id":1,"on":true}])");
    helper.saveFile(list);
    EXPECT_EQ(Json::parse(read(documents / "preferences.json")), list);
    EXPECT_EQ(Json::parse(helper.getData()), list);
}

TEST_F(FileHelpersTest, FileSaveHelperCreatesItsSubfolder) {
    const FileSaveHelper helper("notes", FileSaveHelper::FileExtension::txt, "Drafts", SearchPathDirectory::documentDirectory);
    EXPECT_TRUE(fs::is_directory(documents / "Drafts"));
    helper.saveFile("text");
    EXPECT_EQ(read(documents / "Drafts" / "notes.txt"), "\"text\"");
}

TEST_F(FileHelpersTest, FileSaveHelperErrors) {
    const FileSaveHelper missing("absent", FileSaveHelper::FileExtension::json, "", SearchPathDirectory::documentDirectory);
    try {
        missing.getData();
        FAIL() << "expected fileNotFound";
    } catch (const FileSaveHelper::Error& error) {
        EXPECT_EQ(error.code(), FileSaveHelper::FileErrors::fileNotFound);
    }

    LogCapture capture;
    const FileSaveHelper helper("bad", FileSaveHelper::FileExtension::json, "", SearchPathDirectory::documentDirectory);
    try {
        helper.saveFile(Json("\xff not utf-8"));
        FAIL() << "expected fileNotSaved";
    } catch (const FileSaveHelper::Error& error) {
        EXPECT_EQ(error.code(), FileSaveHelper::FileErrors::fileNotSaved);
    }
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr("func convertObjectToData(:AnyObject) at class Utilites(FileHelper)"));
    EXPECT_THAT(lines[1], ::testing::HasSubstr("func saveFile(:AnyObject) at class Utilities(File)"));
    EXPECT_FALSE(fs::exists(documents / "bad.json"));

    const FileSaveHelper escaping("x", FileSaveHelper::FileExtension::json, "../..", SearchPathDirectory::documentDirectory);
    EXPECT_THROW(escaping.saveFile(Json::array()), FileSaveHelper::Error);
    EXPECT_FALSE(fs::exists(documents.parent_path().parent_path() / "x.json"));
}

TEST_F(FileHelpersTest, LoadFileSeedsFromTheBundleOnceThenReadsTheDocumentsCopy) {
    write(bundle / "preferences.json", R"({"preferences":[{"key":"organic","on":false}],"version":3})");
    const auto first = Manager::loadFile("preferences");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, Json::parse(R"([{"key":"organic","on":false}])"));
    EXPECT_EQ(Json::parse(read(documents / "preferences.json")), *first) << "written unwrapped";

    write(bundle / "preferences.json", R"({"preferences":[]})");
    write(documents / "preferences.json", R"([{"key":"vegan","on":true}])");
    EXPECT_EQ(Manager::loadFile("preferences"), Json::parse(R"([{"key":"vegan","on":true}])"));
}

TEST_F(FileHelpersTest, LoadFileGivesNoneForUnusableFiles) {
    EXPECT_EQ(Manager::loadFile("nothing"), std::nullopt);

    write(documents / "object.json", R"({"preferences":[]})");
    EXPECT_EQ(Manager::loadFile("object"), std::nullopt) << "the documents copy must be the list itself";

    write(bundle / "scalars.json", R"({"preferences":[1,2]})");
    EXPECT_EQ(Manager::loadFile("scalars"), std::nullopt);
    EXPECT_FALSE(fs::exists(documents / "scalars.json"));

    LogCapture capture;
    write(documents / "broken.json", "[{");
    EXPECT_EQ(Manager::loadFile("broken"), std::nullopt);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_THAT(capture.lines()[0], ::testing::HasSubstr("func loadFile(:String) at class FileManager"));

    EXPECT_EQ(Manager::loadFile("../preferences"), std::nullopt);
}

}  // namespace
}  // namespace kartova
