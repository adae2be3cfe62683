// A set of command numbers 0 to 255, for enabling and disabling commands.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

class TCommandSet {
  public:
    TCommandSet() = default;
    TCommandSet(std::initializer_list<uint16_t> commands) {
        for (uint16_t c : commands) EnableCmd(c);
    }
    // Sets all 256 bits; Has still answers false for commands from 256 on.
    static TCommandSet All() {
        TCommandSet s;
        s.bits_.set();
        return s;
    }

    // The bound is tested first because bitset::test throws for a position out of range; a command
    // such as 1001 is just reported as absent.
    bool Has(uint16_t command) const { return command < 256 && bits_.test(command); }
    void EnableCmd(uint16_t command) {
        // Larger numbers are ignored without an error, so adding 1001 leaves the set unchanged.
        if (command < 256) bits_.set(command);
    }
    void DisableCmd(uint16_t command) {
        if (command < 256) bits_.reset(command);
    }
    void EnableCmd(const TCommandSet& s) { bits_ |= s.bits_; }
    // Clears what s holds and keeps the rest: {1, 2, 3} less {2, 9} leaves {1, 3}.
    void DisableCmd(const TCommandSet& s) { bits_ &= ~s.bits_; }
    bool IsEmpty() const { return bits_.none(); }

    TCommandSet& operator+=(uint16_t c) {
        EnableCmd(c);
        return *this;
    }
    TCommandSet& operator-=(uint16_t c) {
        DisableCmd(c);
        return *this;
    }
    TCommandSet& operator+=(const TCommandSet& s) {
        EnableCmd(s);
        return *this;
    }
    TCommandSet& operator-=(const TCommandSet& s) {
        DisableCmd(s);
        return *this;
    }
    bool operator==(const TCommandSet&) const = default;

  private:
    std::bitset<256> bits_;
};
