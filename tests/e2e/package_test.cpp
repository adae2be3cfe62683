// cpack -G DEB makes a Debian package of the build: it holds the three
// programs, the tips, the man pages and the completion, lintian finds no
// error in it, and unpacked anywhere its reader finds its tips. Packing is
// slow, so one test packs once and checks it all, lintian's reading of the
// package beside the rest.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

// The paths that `dpkg-deb -c` lists, without the leading "." and with a
// link's target left off.
std::set<std::string> PackagedPaths(const std::vector<std::string>& listing) {
    std::set<std::string> paths;
    for (std::string line : listing) {
        if (auto arrow = line.find(" -> "); arrow != std::string::npos) line.resize(arrow);
        if (auto at = line.find(" ./"); at != std::string::npos) paths.insert(line.substr(at + 2));
    }
    return paths;
}

std::string Quote(const std::string& s) {
    return TmuxSession::Quote(s);
}

}  // namespace

TEST(DebianPackage, HoldsTheSystemPassesLintianAndWorksUnpacked) {
    ScratchFolder dir("tipstream-package");
    // Every tool's own files (cpack's staging tree, lintian's unpacking)
    // stay in the scratch folder.
    const std::string env = "env HOME=" + Quote(dir.Path()) + " TMPDIR=" + Quote(dir.Path()) + " ";
    const std::string build = std::string(TIPSTREAM_BIN_DIR) + "/..";
    const ShellResult packed =
        RunShell(env + "cpack --config " + Quote(build + "/CPackConfig.cmake") + " -G DEB -B " +
                 Quote(dir / "out") + " > " + Quote(dir / "cpack.log") + " 2>&1");
    ASSERT_EQ(packed.code, 0) << dir.Read("cpack.log");
    std::string deb;
    for (const std::string& name : EntriesInOrder(dir / "out"))
        if (name.ends_with(".deb")) deb = dir / "out/" + name;
    ASSERT_FALSE(deb.empty()) << dir.Read("cpack.log");
    const bool haveLintian = RunShell("command -v lintian > /dev/null").code == 0;
    std::future<ShellResult> linted;
    if (haveLintian)
        linted = std::async(std::launch::async,
                            [&] { return RunShell(env + "lintian " + Quote(deb) + " 2>&1"); });

    const std::set<std::string> paths = PackagedPaths(RunShell("dpkg-deb -c " + Quote(deb)).lines);
    std::vector<std::string> wanted = {
        "/usr/bin/tsview",
        "/usr/bin/killtree",
        "/usr/bin/drvready",
        "/usr/lib/tipstream/tsview",
        "/usr/share/man/man1/tsview.1.gz",
        "/usr/share/man/man1/killtree.1.gz",
        "/usr/share/man/man1/drvready.1.gz",
        "/usr/share/bash-completion/completions/tsview",
        "/usr/share/doc/tipstream/copyright",
        "/usr/share/doc/tipstream/changelog.gz",
    };
    for (const std::string& tip : BundledTipNames())
        wanted.push_back("/usr/lib/tipstream/" + tip + ".TIP");
    for (const std::string& path : wanted) EXPECT_TRUE(paths.contains(path)) << path;

    // The dependencies come from the programs' libraries.
    const ShellResult depends = RunShell("dpkg-deb -f " + Quote(deb) + " Depends");
    ASSERT_EQ(depends.lines.size(), 1u);
    EXPECT_NE(depends.lines[0].find("libc6 ("), std::string::npos) << depends.lines[0];
    EXPECT_NE(depends.lines[0].find("libtinfo6"), std::string::npos) << depends.lines[0];

    // Unpacked, the link in bin is relative and reaches the reader, which
    // lists the 59 tips and the help, and reads every tip file (--find
    // fails on a tip it cannot open) from a folder without tips.
    const std::string root = dir.Dir("root");
    ASSERT_EQ(RunShell("dpkg-deb -x " + Quote(deb) + " " + Quote(root)).code, 0);
    char target[4096] = {};
    ASSERT_GT(::readlink((root + "/usr/bin/tsview").c_str(), target, sizeof target - 1), 0);
    EXPECT_NE(target[0], '/') << target;
    const std::string reader = Quote(root + "/usr/bin/tsview");
    const ShellResult listed = RunShell("cd " + Quote(dir.Path()) + " && " + reader + " --list");
    EXPECT_EQ(listed.code, 0);
    std::vector<std::string> names;
    for (const std::string& line : listed.lines) names.push_back(line.substr(0, line.find('\t')));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, BundledTipNames());
    EXPECT_EQ(names.size(), 60u);
    EXPECT_TRUE(std::any_of(listed.lines.begin(), listed.lines.end(), [](const std::string& line) {
        return line.starts_with("TSHLP000\tHelp\t");
    }));
    EXPECT_EQ(
        RunShell("cd " + Quote(dir.Path()) + " && " + reader + " --find the > /dev/null").code, 0);
    EXPECT_EQ(
        dir.Read("root/usr/share/bash-completion/completions/tsview"),
        ReadWholeFile(std::string(TIPSTREAM_SOURCE_DIR) + "/reader/app/tsview.bash-completion"));

    if (!haveLintian)
        GTEST_SKIP() << "lintian is not installed (apt-get install lintian): the package is not "
                        "checked for errors";
    const ShellResult lintian = linted.get();
    std::string report;
    for (const std::string& line : lintian.lines) {
        report += line + "\n";
        EXPECT_FALSE(line.starts_with("E:")) << line;
    }
    EXPECT_EQ(lintian.code, 0) << report;
}
