#pragma once
// Which way a terminal can show the graphics screen. At start-up the terminal backend sends
// kGraphicsProbe and collects the reply until the primary device attributes (DA1) come
// back, which every terminal answers, and which come after the kitty reply when there is one.
#include <optional>
#include <string>
#include <string_view>

// A kitty graphics query for a 1 x 1 image (id 31), the text area's size in pixels
// (CSI 14 t), the largest sixel picture the terminal can ever take (XTSMGRAPHICS, read the
// maximum: the current geometry is only the window as it is now, and would keep the
// picture from growing with it) and DA1.
constexpr std::string_view kGraphicsProbe =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[14t\x1b[?2;4;0S\x1b[c";

struct ProbeReply {
  bool da1 = false;                     // the DA1 answer has come: nothing more is to be waited for
  bool sixel = false;                   // DA1 lists 4 (sixel graphics)
  bool kitty = false;                   // the kitty query was answered OK
  int pixelWidth = 0, pixelHeight = 0;  // the text area, 0 when not told
  // The largest sixel picture shown (xterm drops larger ones whole), 0 when not told.
  int sixelMaxWidth = 0, sixelMaxHeight = 0;
  std::string rest;                     // bytes that were no reply (keys typed meanwhile), in order
};

ProbeReply ParseProbeReply(std::string_view bytes);

enum class GraphicsOption { Auto, Sixel, Kitty, Braille, Blocks, Ascii };
// "auto", "sixel", "kitty", "braille", "blocks", "ascii" (the --graphics values); nullopt for
// anything else.
std::optional<GraphicsOption> ParseGraphicsOption(std::string_view text);

enum class GraphicsProtocol { Sixel, Kitty, Braille, HalfBlocks, Ascii };
// A forced choice is taken as it is; auto takes sixel when DA1 lists it, else kitty when it
// answered, else braille characters (tmux, for one, answers DA1 without 4 and no kitty
// query), or plain ASCII where the locale is not UTF-8 and braille cannot be shown.
GraphicsProtocol ChooseProtocol(GraphicsOption option, const ProbeReply& reply, bool utf8 = true);
// What the locale lets the terminal show of the chosen protocol: braille dots and half
// blocks need UTF-8; outside it (LANG=C) every lit cell would come out as "?", so the ASCII
// form takes their place and `why` (when given) is told the line to leave on stderr.
GraphicsProtocol ShowableProtocol(GraphicsProtocol chosen, bool utf8, std::string* why = nullptr);
// Whether the choice needs the terminal's answer to the probe.
bool NeedsProbe(GraphicsOption option);
