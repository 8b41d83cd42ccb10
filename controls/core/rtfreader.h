#pragma once
// A small reader that turns rich text (RTF) into plain text.
//
// What it understands:
// - groups, control words with their numeric parameter and control symbols;
// - \par, \sect, \page (paragraph end) and \line become "\n", \tab and \cell
//   become "\t", \row becomes "\n";
// - \'hh: a byte of the document's code page; with \ansicpg1252 (or no code
//   page given) it is decoded as Windows-1252 and written as UTF-8, with
//   \ansicpg65001 the byte goes out unchanged, any other code page passes the
//   byte through as it stands;
// - \uN (negative N counts from 65536, surrogate pairs are joined) written as
//   UTF-8, followed by skipping its fallback characters as set by \ucN;
// - \~, \_, \emdash, \endash, \bullet, the typographic quotes and spaces;
// - ignorable destinations are skipped whole: {\* ...} and \fonttbl,
//   \colortbl, \stylesheet, \info, \pict, \object, \fldinst, headers,
//   footers, footnotes, list tables, list numbering texts and the like;
// - \bin N skips N bytes of binary data.
//
// The paragraph mark that ends the document is not part of its text: exactly
// one trailing newline left by a final \par is dropped, so a one-line RTF
// document holding a path comes back as just the path.
//
// Text that is not well-formed RTF gives a best-effort plain text: text outside
// any group is kept, a closing brace without its opening one is ignored, groups
// still open at the end are closed, truncated control words end the text,
// parameters too large for a number are clamped. The reader never recurses,
// so neither deep nesting nor any other input can crash or hang it.
#include <string>

std::string RtfToPlainText(const std::string& rtf);
