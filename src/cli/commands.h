#pragma once
// The batch subcommands: each parses its own arguments, runs the core functions the menus
// use, and writes its table on stdout. run gets the arguments from the command's name on.
struct BatchCommand {
  const char* name;
  const char* summary;
  const char* usage;
  int (*run)(int argc, char** argv);
};

extern const BatchCommand InfoCommand, IntegralCommand, FitCommand, PeaksCommand, PlotCommand, ConvertCommand,
    MontecarloCommand;
