// Separates the terminal's answers to our questions from the keys typed in
// between: Primary and Secondary Device Attributes (CSI ? ... c and
// CSI > ... c) and the sixel geometry report (CSI ? 2 ; status ; w ; h S).
// Every other byte is a key, in the order it came.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct TerminalReplies {
    std::optional<std::vector<int>> primary_attributes;
    std::optional<std::vector<int>> secondary_attributes;
    std::optional<std::pair<int, int>> sixel_geometry;  // largest sixel image, pixels
};

class ReplySplitter {
  public:
    void Feed(std::span<const uint8_t> bytes, std::deque<uint8_t>& keys);
    // A possible answer still incomplete, such as a lone Escape.
    bool HasPending() const { return !pending_.empty(); }
    // Hands the incomplete bytes over as keys: no answer is coming.
    void ReleasePending(std::deque<uint8_t>& keys);
    const TerminalReplies& Replies() const { return replies_; }

  private:
    enum class Verdict { kPrefix, kComplete, kNotAReply };
    Verdict Judge() const;
    void Take();

    std::string pending_;
    TerminalReplies replies_;
};
