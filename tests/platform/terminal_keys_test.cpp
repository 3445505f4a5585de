// The key queue of the terminal: keys typed while the graphics probe read the terminal.
#include <gtest/gtest.h>

#include <string>

#include "platform/keys.h"
#include "platform/terminal_keys.h"

namespace {

std::string Drain(TerminalKeys& keys) {
  std::string taken;
  while (!keys.Empty()) taken.push_back(static_cast<char>(keys.Take()));
  return taken;
}

TEST(TerminalKeysTypedAhead, PlainKeysAreKeptInOrderWithLineFeedAsEnter) {
  TerminalKeys keys;
  keys.KeepTypedAhead("ab\nc");
  EXPECT_EQ(Drain(keys), std::string("ab") + static_cast<char>(key::Enter) + "c");
}

TEST(TerminalKeysTypedAhead, AnEscapeAmongThemDropsThemAll) {
  // An arrow key's sequence cannot be told from the rest of a late reply.
  TerminalKeys keys;
  keys.KeepTypedAhead("x\x1b[Ay");
  EXPECT_TRUE(keys.Empty());
  keys.KeepTypedAhead("");
  EXPECT_TRUE(keys.Empty());
}

}  // namespace
