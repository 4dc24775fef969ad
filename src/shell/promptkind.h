#pragma once

// How the in-window prompt shows a text: a centred message, a left-aligned one (long or several lines), a
// Yes/Cancel confirmation, and a confirmation with the number box. The values are the panel's own codes.
enum class PromptKind { Message = 1, LongMessage = 2, Confirm = 3, ConfirmNumber = 4 };
