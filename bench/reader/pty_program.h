// A program on a pseudo-terminal of a given size: keys go in, every byte it
// writes to the terminal is counted, and its CPU time is taken at its end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class PtyProgram {
  public:
    PtyProgram(const std::vector<std::string>& argv, const std::string& directory, int columns,
               int rows, const std::vector<std::string>& environment);
    ~PtyProgram();

    void Send(const std::string& bytes);
    // Answers the terminal's questions with these bytes once the last of
    // them (Primary Device Attributes, ESC [ c) has been asked.
    void AnswerWhenAsked(const std::string& answers) { answers_ = answers; }
    // Reads until the program has written nothing for quietMs; returns the
    // bytes read.
    std::string Settle(int quietMs = 30, int limitMs = 5000);
    // Reads until text appears in the output (from now on).
    bool WaitFor(const std::string& text, int limitMs = 5000);
    // Waits for the end; CPU time (user + system) in milliseconds.
    double WaitCpuMs();
    // Ends the program at once; the CPU time it took until then.
    double KillCpuMs();
    pid_t Pid() const { return pid_; }
    // The peak resident memory of the running program, from /proc, in KiB.
    long PeakRssKib() const;
    size_t BytesRead() const { return total_; }
    // Gives the terminal a new size; the kernel tells the program.
    void Resize(int columns, int rows);
    // What the kernel counts for the running program: CPU time in
    // milliseconds (the scheduler's), write() calls, and the times it went
    // to sleep or was put to sleep (its wake-ups).
    double CpuMs() const;
    long WriteCalls() const;
    long ContextSwitches() const;

  private:
    std::string ReadFor(int ms);
    int master_ = -1;
    pid_t pid_ = -1;
    size_t total_ = 0;
    std::string answers_;
    std::string tail_;  // the last bytes read, where a question may be cut
};
