#pragma once

#include <QString>

#include <string>

// A text cipher for short secrets kept in local files and settings.
//
// AES-128 in CFB mode (full-block feedback, no padding: the output is as long
// as the input). Key and initialisation vector are both the MD5 digest of the
// caller's key string, derived afresh on every call, so the same text under
// the same key string always gives the same output. This is the form of the
// values already stored by the program and must stay so to read them back;
// it hides a secret from a casual reader, it does not authenticate it: a
// wrong key string decrypts to other bytes of the same length without error.
//
// Nothing here keeps or logs a key: every caller hands in its own.
// Callable from any thread; no exception leaves these functions.
namespace SymmetricCipher {

// Cipher bytes of the same length as data; empty on failure (see LastError).
std::string EncryptBytes(const std::string& data, const std::string& keyString);
// Plain bytes of the same length as cipher; empty on failure (see LastError).
std::string DecryptBytes(const std::string& cipher, const std::string& keyString);
// The failure text of the calling thread's last byte-level call; empty when
// that call succeeded.
std::string LastError();

// Encrypts the UTF-8 bytes of text under the key string base + "_" + second
// and returns the cipher text as lower-case hexadecimal. failure receives the
// failure text of this call (empty on success).
QString EncryptText(const QString& text, const QString& base, const QString& second, QString& failure);
// Reverses EncryptText. Hex digits of either case are read; other characters
// are skipped. Bytes that are not valid UTF-8 come back replaced.
QString DecryptText(const QString& hexText, const QString& base, const QString& second, QString& failure);

} // namespace SymmetricCipher
