/*
 * Turns an exception that ended the run into an exit status and one line of text, by rethrowing it
 * and letting the first matching handler word the report. The text has no line break at its end;
 * the caller prints it and adds one.
 */
#include "shell/error_report.h"

#include "terminal/key_script.h"
#include "terminal/scripted_console.h"
#include "terminal/terminal_console.h"
#include "platform/user_files.h"
#include "ui/program_flow.h"
#include "ui/window.h"

namespace booktune::shell {

std::string FileErrorReport(const platform::FileError& error) {
  return std::string("Booktune stopped: ") + error.what();
}

// The pointer must hold an exception, since rethrowing a null one is undefined.
ProgramEnding EndingFor(const std::exception_ptr& error) {
  const std::string stopped = "Booktune stopped: ";
  try {
    std::rethrow_exception(error);
  } catch (const platform::FileError& e) {
    return {1, FileErrorReport(e)};
  } catch (const ui::FatalWindowError& e) {
    return {1, stopped + e.message};
  } catch (const terminal::TerminalInterrupted& e) {
    // 130 is the shell convention for a program ended by Ctrl+C: 128 plus signal 2.
    return {130, stopped + e.what()};
  } catch (const terminal::TerminalUnavailable& e) {
    return {1, std::string("Booktune needs a terminal: ") + e.what()};
  } catch (const terminal::ScriptExhausted& e) {
    return {2, stopped + e.what()};
  } catch (const terminal::KeyScriptError& e) {
    return {2, stopped + e.what()};
  } catch (const platform::UserFileError& e) {
    return {1, stopped + e.what()};
  } catch (const ui::RestartProgram&) {
    return {1, stopped + "a fresh start was asked for where none can be made"};
  } catch (const std::exception& e) {
    // Stays below the specific handlers, because the first handler that matches wins.
    return {1, stopped + e.what()};
  } catch (...) {
    return {1, stopped + "an unknown error"};
  }
}

}  // namespace booktune::shell
