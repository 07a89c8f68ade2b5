#!/usr/bin/env bash
# test_runpaths.sh DIR... - no ELF file under the folders has an empty run-path entry: the loader
# reads one as the current folder, so a library planted there would be loaded.
set -euo pipefail
bad=0; seen=0
while IFS= read -r -d '' f; do
  head -c4 "$f" 2>/dev/null | grep -q $'^\x7fELF' || continue
  seen=$((seen + 1))
  path=$(readelf -d "$f" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
  [ -n "$path" ] || continue
  if [[ ":$path:" == *::* ]]; then
    echo "$f: empty run-path entry in [$path]"
    bad=1
  fi
done < <(find "$@" -type f -print0)
[ "$seen" -gt 0 ] || { echo "no ELF files found under $*"; exit 1; }
echo "$seen ELF files checked"
exit $bad
