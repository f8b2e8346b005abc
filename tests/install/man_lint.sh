# Sourced by the install tests: man_lint FILE fails with what was said unless
# the manual page FILE (roff, or gzipped roff) is clean for mandoc's lint,
# groff's warnings and man's own rendering.
man_lint() {
  local page=$1 said
  said=$( { zcat -f "$page" | mandoc -T lint; } 2>&1;
          { zcat -f "$page" | groff -ww -man -z; } 2>&1;
          MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$said" ] || { echo "$page: $said"; return 1; }
}
