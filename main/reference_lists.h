#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The reference lists shown in the references window; every line ends with CR LF.
namespace reference_lists {

QString as_lines(const QStringList& lines);

QString gender_list();
QString size_list();
QString class_list();  // rows 1 to 37 of the class table
// The heading, then every item of the body type file; nothing when the file cannot be read.
std::optional<QString> body_type_list();
// What the user is told when the body type file cannot be read.
QString body_type_file_missing();

// Shows the references window (loading it when needed) with text as its whole content.
void show(const QString& text);
// Shows the body type list, or says that its file cannot be read.
void show_body_types();

}  // namespace reference_lists
