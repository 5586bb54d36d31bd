// The command-line conventions every vq3kpack command follows: options "--name VALUE"
// or "--name=VALUE" anywhere among the operands, the short form "-n VALUE" or "-nVALUE"
// of those that have one, "--" ends the options, "--help" (or "-h") prints
// the command's full usage to stdout; results go to stdout, errors and progress to
// stderr as "vq3kpack COMMAND: message". Exit status 0 on success, 1 when the work is
// refused or fails, 2 for a command line that is wrong.
#pragma once
#include <string>
#include <vector>

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

extern const char kPackVersion[];

struct OptionRule {
  const char* name;   // with its dashes: "--out"
  bool takesValue;
  char shortName;     // 'o' for "-o", or 0 for none
};

struct CommandLine {
  std::vector<std::pair<std::string, std::string>> options;   // long names, in order given
  std::vector<std::string> operands;
  bool help = false;

  bool Has(const std::string& name) const;
  // The last value given for name, or fallback.
  std::string Value(const std::string& name, const std::string& fallback = "") const;
  // Every value given for name, in order.
  std::vector<std::string> Values(const std::string& name) const;
};

// Parses argv[1..argc) of command against its options. False with *error naming the
// unknown option, or the option whose value is missing or not wanted.
bool ParseCommandLine(int argc, char** argv, const std::vector<OptionRule>& rules,
                      CommandLine* line, std::string* error);

// "vq3kpack COMMAND: message" and the hint to --help on stderr; returns kExitUsage.
int UsageError(const char* command, const std::string& message);

// "vq3kpack COMMAND: message" on stderr; returns kExitFailure.
int Failure(const char* command, const std::string& message);

// "vq3kpack COMMAND: warning: message" on stderr.
void Warning(const char* command, const std::string& message);

// Creates folder (and its missing parents) unless it exists, then makes sure a file can
// be written in it. False with *error naming the folder and the system's reason.
bool PrepareOutputFolder(const std::string& folder, std::string* error);
