#pragma once

class QPlainTextEdit;

// Keeps a debug memo below maxChars characters whoever writes to it: the oldest text goes first. The line
// limit of the memo alone does not hold text that never breaks its line.
namespace MemoBound {
constexpr int DefaultMaxChars = 256 * 1024;
void install(QPlainTextEdit *memo, int maxChars = DefaultMaxChars);
} // namespace MemoBound
