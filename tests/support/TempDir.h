/*
 * Creates an empty folder on construction and deletes it with its contents on destruction, so its
 * paths hold only while the object lives.
 */
#pragma once
// A scratch folder removed when the test ends.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace owl::test {

class TempDir {
  public:
    TempDir() {
        // Process id separates concurrent programs, counter the folders within one.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("owl-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Process ids recur, so a killed run may have left this name behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // Throwing from a destructor would terminate the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace owl::test
