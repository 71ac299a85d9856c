#pragma once

#include <QFile>

namespace vxml {

// A file that writes every line end as CR LF, the line end of the files
// these serializers exchange, on every platform (Qt's text mode translates
// only on Windows).
class CrLfFile : public QFile
{
public:
    using QFile::QFile;

protected:
    qint64 writeData(const char* data, qint64 length) override;
};

} // namespace vxml
