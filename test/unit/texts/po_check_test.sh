#!/bin/sh
# The build's check of the PO files: tools/po-to-cpp's tables compile from
# po/, and a PO file whose translation does not fit its cells stops the
# compiler with a message that names the file, the line and the text.
#   po_check_test.sh SOURCE_DIR COMPILER WORK_DIR
set -eu
source_dir=$1 compiler=$2 work=$3
mkdir -p "$work"
compile() {
  "$compiler" -std=c++20 -fsyntax-only -I "$source_dir/src" "$1"
}
perl "$source_dir/tools/po-to-cpp" "$work/good.cpp" \
  de="$source_dir/po/de.po" es="$source_dir/po/es.po" fr="$source_dir/po/fr.po" it="$source_dir/po/it.po"
compile "$work/good.cpp"
perl "$source_dir/tools/po-to-cpp" "$work/bad.cpp" de="$source_dir/test/unit/texts/bad_po/de.po"
if compile "$work/bad.cpp" 2>"$work/bad.log"; then
  echo "po_check_test: a translation too long for its cells compiled" >&2
  exit 1
fi
if ! grep -q "de.po:7: the translation of 'clock count label' does not fit its cells" "$work/bad.log"; then
  echo "po_check_test: the compiler's message does not name the file, line and text:" >&2
  cat "$work/bad.log" >&2
  exit 1
fi
echo "po_check_test: the PO files compile, and a translation too long stops the build, named"
