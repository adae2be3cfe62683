// A reader session on the headless screen: the script is queued first,
// then the application is built (which runs the welcome dialog and the
// first menu) and run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/tip_app.h"
#include "scratch_folder.h"
#include "term/keys.h"
#include "textui/headless_driver.h"
#include "tips/tip_viewer.h"
#include "tips/tip_window.h"

struct AppSession {
    explicit AppSession(int columns = 80, int rows = 25, uint16_t mode = smCO80)
        : screen(columns, rows, mode) {}
    ~AppSession() {
        app.reset();
        // Sessions must leave the bookkeeping as they found it.
        EXPECT_EQ(OpenWindows, 0);
    }
    // Closes the welcome dialog and leaves the first menu.
    AppSession& PastWelcome() {
        screen.Key(kbEnter).Key(kbEsc).Key(kbEsc);
        return *this;
    }
    void Start() { app = std::make_unique<TTipApp>(screen); }
    // Starts, runs the script, and quits with Alt-X.
    void Run() {
        screen.Key(kbAltX);
        Start();
        app->Run();
    }

    THeadlessDriver screen;
    std::unique_ptr<TTipApp> app;
};

// A scratch folder, made current for the test, with tip files in it.
class TipDirectory {
  public:
    // Writes a tip file with exactly these bytes.
    void Write(const std::string& name, const std::string& bytes) const {
        folder_.File(name, bytes);
    }
    std::filesystem::path Path() const { return folder_.Path(); }

  private:
    ScratchFolder folder_{"tipstream-tips"};
    CurrentDirectoryChange here_{folder_.Path()};
};

// The whole contents of a file.
inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A viewer of TSDOS000.TIP with these contents, made outside any window.
inline std::unique_ptr<TTipViewer> LoadViewer(const TipDirectory& dir, const std::string& content) {
    dir.Write("TSDOS000.TIP", content);
    return std::make_unique<TTipViewer>(TRect(0, 0, 61, 21), nullptr, nullptr, "TSDOS000");
}
