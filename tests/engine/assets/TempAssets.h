/*
 * Gives one running gtest test its own folder under the system temp directory, emptied on
 * construction and deleted on destruction, to be filled by relative path and handed to a loader
 * through its root.
 */
#pragma once
// A throw-away assets folder for one test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempAssets {
public:
    TempAssets() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and both test names keep tests running at the same time out of each
        // other's folders.
        std::string name = "quillon-assets-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                           "-" + info->name();
        // Parameterised tests have '/' in their names, which would otherwise nest folders.
        for (char& c : name) c = c == '/' ? '_' : c;
        root_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempAssets() { std::filesystem::remove_all(root_); }

    std::string Root() const { return root_.string(); }
    /// Writes `text` to `rel` under the root, creating folders.
    void Write(const std::string& rel, const std::string& text) const {
        auto path = root_ / rel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::filesystem::path root_;
};
