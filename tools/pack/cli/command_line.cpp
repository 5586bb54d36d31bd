// Option parsing, messages and the output folder check shared by the vq3kpack commands.
#include "command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

const char kPackVersion[] = "vq3kpack 1.1 (payload format of VQ3K LITE 1.6B)";

bool CommandLine::Has(const std::string& name) const {
  for (const auto& option : options)
    if (option.first == name) return true;
  return false;
}

std::string CommandLine::Value(const std::string& name, const std::string& fallback) const {
  std::string value = fallback;
  for (const auto& option : options)
    if (option.first == name) value = option.second;
  return value;
}

std::vector<std::string> CommandLine::Values(const std::string& name) const {
  std::vector<std::string> values;
  for (const auto& option : options)
    if (option.first == name) values.push_back(option.second);
  return values;
}

bool ParseCommandLine(int argc, char** argv, const std::vector<OptionRule>& rules,
                      CommandLine* line, std::string* error) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-' || arg == "-") {
      line->operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      line->help = true;
      continue;
    }
    const bool isShort = arg[1] != '-';
    const OptionRule* rule = nullptr;
    std::string value;
    bool valueGiven = false;
    if (isShort) {
      for (const OptionRule& candidate : rules)
        if (candidate.shortName == arg[1]) rule = &candidate;
      if (!rule) {
        *error = "unknown option " + arg.substr(0, 2);
        return false;
      }
      if (arg.size() > 2) {
        if (!rule->takesValue) {
          *error = "option " + arg.substr(0, 2) + " takes no value (give each short option on its own)";
          return false;
        }
        value = arg.substr(2);
        valueGiven = true;
      }
    } else {
      const size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      for (const OptionRule& candidate : rules)
        if (name == candidate.name) rule = &candidate;
      if (!rule) {
        *error = "unknown option " + name;
        return false;
      }
      if (equals != std::string::npos) {
        if (!rule->takesValue) {
          *error = "option " + name + " takes no value";
          return false;
        }
        value = arg.substr(equals + 1);
        valueGiven = true;
      }
    }
    const std::string shown = isShort ? arg.substr(0, 2) : std::string(rule->name);
    if (rule->takesValue && !valueGiven) {
      if (i + 1 >= argc) {
        *error = "option " + shown + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    if (rule->takesValue && value.empty()) {
      *error = "option " + shown + " needs a value";
      return false;
    }
    line->options.emplace_back(rule->name, value);
  }
  return true;
}

int UsageError(const char* command, const std::string& message) {
  std::fprintf(stderr, "vq3kpack %s: %s\nTry 'vq3kpack %s --help' for more information.\n",
               command, message.c_str(), command);
  return kExitUsage;
}

int Failure(const char* command, const std::string& message) {
  std::fprintf(stderr, "vq3kpack %s: %s\n", command, message.c_str());
  return kExitFailure;
}

void Warning(const char* command, const std::string& message) {
  std::fprintf(stderr, "vq3kpack %s: warning: %s\n", command, message.c_str());
}

bool PrepareOutputFolder(const std::string& folder, std::string* error) {
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  if (code) {
    *error = "cannot create the output folder " + folder + ": " + code.message();
    return false;
  }
  if (!std::filesystem::is_directory(folder, code)) {
    *error = "the output folder " + folder + " is not a folder";
    return false;
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    *error = "cannot write in the output folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  return true;
}
