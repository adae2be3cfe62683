// Runs a built tool as its own process on scripted standard input, with a
// chosen working directory and environment, and collects what it wrote and
// how it ended.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "other_user.h"
#include "scratch_folder.h"

struct ToolSetup {
    ToolSetup& In(std::string directory) {
        workingDirectory = std::move(directory);
        return *this;
    }
    ToolSetup& With(std::string name, std::string value) {
        environment.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    ToolSetup& As(std::optional<uid_t> user) {
        runAsUser = user;
        return *this;
    }
    ToolSetup& Reaching(std::string folder) {
        reachableFolders.push_back(std::move(folder));
        return *this;
    }
    ToolSetup& OpenFiles(std::optional<rlim_t> limit) {
        openFilesLimit = limit;
        return *this;
    }

    std::string workingDirectory = ".";
    // Variables set for the tool; every other DOS_DRIVE_ variable is unset.
    std::vector<std::pair<std::string, std::string>> environment;
    std::optional<uid_t> runAsUser;        // drop to this user (when run as root)
    std::optional<rlim_t> openFilesLimit;  // RLIMIT_NOFILE for the tool
    // Folders that user is given a way into at their own paths, whatever
    // the folders above them allow.
    std::vector<std::string> reachableFolders;
};

struct ToolEnd {
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    std::string output;
    std::string errors;
};

inline std::string ToolPath(const std::string& name) {
    const char* bin = std::getenv("TIPSTREAM_BIN");
    return std::string(bin != nullptr ? bin : "bin") + "/" + name;
}

class ToolProcess {
  public:
    ToolProcess(const std::string& builtProgram, const std::vector<std::string>& arguments,
                const ToolSetup& setup) {
        // A tool that ends before reading all its input must not kill the test.
        signal(SIGPIPE, SIG_IGN);
        const bool asAnotherUser = setup.runAsUser && geteuid() == 0;
        const std::string program = asAnotherUser ? CopyForAnotherUser(builtProgram) : builtProgram;
        int in[2], out[2], err[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe");
        }
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            signal(SIGPIPE, SIG_DFL);
            signal(SIGINT, SIG_DFL);
            for (char letter = 'A'; letter <= 'Z'; ++letter) {
                unsetenv((std::string("DOS_DRIVE_") + letter).c_str());
            }
            for (const auto& [name, value] : setup.environment)
                setenv(name.c_str(), value.c_str(), 1);
            if (setup.openFilesLimit) {
                rlimit limit{*setup.openFilesLimit, *setup.openFilesLimit};
                setrlimit(RLIMIT_NOFILE, &limit);
            }
            if (asAnotherUser) {
                std::vector<std::string> folders = setup.reachableFolders;
                folders.push_back(copyFolder_->Path());
                if (!GiveAnotherUserAWayInto(folders)) {
                    constexpr char kMessage[] = "cannot give the user a way into its folders\n";
                    (void)!write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
                    _exit(120);
                }
                if (setgroups(0, nullptr) != 0 || setgid(*setup.runAsUser) != 0 ||
                    setuid(*setup.runAsUser) != 0) {
                    _exit(121);
                }
            }
            if (chdir(setup.workingDirectory.c_str()) != 0) _exit(122);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const auto& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(123);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        input_ = in[1];
        output_ = out[0];
        errors_ = err[0];
    }
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;
    ~ToolProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Finish();
        }
    }

    pid_t Pid() const { return pid_; }

    void Send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t wrote = write(input_, bytes.data() + done, bytes.size() - done);
            if (wrote <= 0) return;  // the tool no longer reads
            done += static_cast<size_t>(wrote);
        }
    }
    void CloseInput() { CloseFd(input_); }
    void CloseOutput() { CloseFd(output_); }

    // Reads standard output until it holds `text`; false when it ended first.
    bool WaitForOutput(const std::string& text) {
        while (end_.output.find(text) == std::string::npos) {
            if (!ReadSome(output_, end_.output)) return false;
        }
        return true;
    }

    // Closes the input, reads everything and reaps the tool.
    ToolEnd Finish() {
        CloseInput();
        for (;;) {
            pollfd fds[2] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}};
            if (output_ < 0 && errors_ < 0) break;
            if (poll(fds, 2, -1) < 0) continue;
            if (fds[0].revents != 0 && !ReadSome(output_, end_.output)) CloseFd(output_);
            if (fds[1].revents != 0 && !ReadSome(errors_, end_.errors)) CloseFd(errors_);
        }
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
            end_.exited = WIFEXITED(status);
            end_.exitCode = end_.exited ? WEXITSTATUS(status) : -1;
            end_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        }
        pid_ = -1;
        return end_;
    }

  private:
    // Another user may be unable to enter the build folder (a clone below a
    // private home), so that user runs a copy in a scratch folder of its own,
    // given a way into it.
    std::string CopyForAnotherUser(const std::string& builtProgram) {
        copyFolder_ = std::make_unique<ScratchFolder>("tipstream-program");
        const std::string copy =
            copyFolder_->Path(std::filesystem::path(builtProgram).filename().string());
        std::filesystem::copy_file(builtProgram, copy);
        if (chmod(copyFolder_->Path().c_str(), 0755) != 0 || chmod(copy.c_str(), 0755) != 0) {
            throw std::runtime_error("chmod " + copy);
        }
        return copy;
    }

    static void CloseFd(int& fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    static bool ReadSome(int fd, std::string& into) {
        if (fd < 0) return false;
        char buffer[65536];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return false;
        into.append(buffer, static_cast<size_t>(got));
        return true;
    }

    std::unique_ptr<ScratchFolder> copyFolder_;
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1, errors_ = -1;
    ToolEnd end_;
};

// Runs the tool to its end on the given input.
inline ToolEnd RunTool(const std::string& program, const std::vector<std::string>& arguments,
                       const ToolSetup& setup, const std::string& input = {}) {
    ToolProcess tool(program, arguments, setup);
    tool.Send(input);
    return tool.Finish();
}
