/*
 * Drives the event prompt, the problem report and the frame pacer on a headless console. Each test
 * builds its own Creator, queues keys or moves the clock by a step, then checks the returned
 * number, the window rows, the tones or the recorded frames.
 */
#include "commands/create.h"

#include <gtest/gtest.h>

#include "commands/creation.h"
#include "commands/frame_pacer.h"

namespace {

TEST(AskEvents, OutOfRangeAndUnreadableAnswersGiveOneHundred) {
  const struct {
    const char* keys;
    // The limit is inclusive: with 50000, an answer of 50000 stands but 50001 gives 100.
    int32_t limit, events;
  } cases[] = {
      {"1{Enter}", 60000, 1},
      {"60000{Enter}", 60000, 60000},
      {"  250  {Enter}", 60000, 250},  // blanks around a number
      {"0{Enter}", 60000, 100},
      {"-5{Enter}", 60000, 100},
      {"60001{Enter}", 60000, 100},
      {"99999999999{Enter}", 60000, 100},  // past 32 bits
      {"abc{Enter}", 60000, 100},
      {"12abc{Enter}", 60000, 100},
      {"{Enter}", 60000, 100},
      {"50000{Enter}", 50000, 50000},  // the series' limit
      {"50001{Enter}", 50000, 100},
  };
  for (const auto& t : cases) {
    // A fresh Creator per case keeps unread keys from answering the next prompt.
    Creator c;
    c.Keys(t.keys);
    EXPECT_EQ(AskEvents(c.p, t.limit), t.events) << t.keys;
  }
}

TEST(ReportProblem, OnALineOfItsOwnWithTheErrorTone) {
  Creator c;
  c.SeriesWindow(5);
  // No line end, so the cursor stays mid-row on row 2 and the message has to move to row 3.
  c.con.Write(" half a line");
  ReportProblem(c.p, " Something is wrong");
  EXPECT_EQ(c.WindowRow(1, 2), " half a line");
  EXPECT_EQ(c.WindowRow(1, 3), " Something is wrong");
  ASSERT_EQ(c.con.Tones().size(), 1u);
  EXPECT_EQ(c.con.Tones()[0].hz, 300);
  EXPECT_EQ(c.con.Tones()[0].ms, 120);
  // The message is on display while the tone sounds.
  ASSERT_FALSE(c.backend.frames.empty());
  EXPECT_EQ(c.FrameRow(c.backend.frames.size() - 1, 1, 3), " Something is wrong");
}

TEST(FramePacer, ShowsAtMostOnceAFrame) {
  Creator c;
  // Presenting reads the time without advancing it, so recording a frame doesn't disturb the
  // spacing.
  c.backend.clockStep = 1000;  // 1 ms per reading
  FramePacer pacer(c.con);
  int shown = 0;
  for (int i = 0; i < 100; ++i) {
    if (pacer.Due()) {
      pacer.Show();
      ++shown;
    }
  }
  // 100 readings for Due and one more per Show: 16 ms must pass between two frames.
  ASSERT_GE(c.backend.frames.size(), 2u);
  for (size_t f = 1; f < c.backend.frames.size(); ++f)
    EXPECT_GE(c.backend.frames[f].micros - c.backend.frames[f - 1].micros, FramePacer::kFrameMicros);
  // Each Show presents exactly one frame, and Due presents none.
  EXPECT_EQ(static_cast<size_t>(shown), c.backend.frames.size());
}

}  // namespace
