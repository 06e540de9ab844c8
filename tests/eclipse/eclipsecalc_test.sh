#!/bin/bash
# eclipsecalc: malformed input is refused with status 2; an eclipse whose
# shadow axis misses the Earth has no central line.
calc="$1"
fail=0
for args in "list 2006-13-01" "list 2006-01-01 15" "at 2024-04-08T25:00:00" "at 2024-04-08" \
            "local 2024-04-08 91 10" "local 2024-04-08 10 -181" "local 2024-04-08 1x 10" \
            "bessel 2024-02-30" "line" "frob 2024-01-01"; do
  "$calc" $args >/dev/null 2>&1
  status=$?
  if [ "$status" -ne 2 ]; then
    echo "eclipsecalc $args: status $status, expected 2"
    fail=1
  fi
done
out=$("$calc" line 2014-04-29)
if [ "$out" != "no central line" ]; then
  echo "eclipsecalc line 2014-04-29: '$out'"
  fail=1
fi
"$calc" at 2024-04-08T18:17:18 | grep -q "^axis point" || { echo "eclipsecalc at: no axis point"; fail=1; }
exit $fail
