#pragma once

#include "posing/toxdocument.h"

#include <QString>

#include <optional>

class CliSession;

// Action documents for the commands that read one without a link (mirror, export): the file read, parsed and
// every stored row checked as the workbench checks it on open (RowCheck, conversion to absolute form).
namespace CliDocument {

// The document at path, or nothing when it cannot be used (the reason printed on stderr).
std::optional<ToxDocument::ReadResult> read(CliSession &session, const QString &path);

} // namespace CliDocument
