#!/bin/bash
# eclipsecalc: malformed input is refused with status 2; an eclipse whose
# shadow axis misses the Earth has no central line; Delta T is the program's
# (never 0 s for the clock's year) or the one given; local times on the UT
# day before the eclipse's date carry that date.
calc="$1"
fail=0
for args in "list 2006-13-01" "list 2006-01-01 15" "at 2024-04-08T25:00:00" "at 2024-04-08" \
            "local 2024-04-08 91 10" "local 2024-04-08 10 -181" "local 2024-04-08 1x 10" \
            "bessel 2024-02-30" "line" "frob 2024-01-01" "--delta-t x line 2024-04-08" \
            "--delta-t" "--delta-t 70" "--delta-t -3 line 2024-04-08"; do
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
# The program's Delta T for 2026 (observed 69.1 s) whatever the clock's year.
out=$("$calc" local 2026-08-12 40.4168 3.7038)
dt=$(printf '%s\n' "$out" | sed -n 's/.*Delta T \([0-9.]*\) s.*/\1/p')
if ! awk -v v="$dt" 'BEGIN { exit !(v > 68.5 && v < 70) }'; then
  echo "eclipsecalc local 2026-08-12: Delta T '$dt', expected about 69.1 s"
  fail=1
fi
# Sydney, 2013-05-10: the greatest eclipse at 22:57 and the first contact on
# the 9th (astronomy-engine: 22:57:14 and 21:49:40 UT).
out=$("$calc" local 2013-05-09 -33.8597 -151.2048)
printf '%s\n' "$out" | grep -q "^greatest *2013-05-09 22:5[67]:" || { echo "Sydney 2013 greatest: $out"; fail=1; }
printf '%s\n' "$out" | grep -q "^partial *2013-05-09 21:4[89]:.. - 00:" || { echo "Sydney 2013 partial: $out"; fail=1; }
# A Delta T given serves the date's year: 2038-12-26, first contact 23:05 of the 25th.
out=$("$calc" --delta-t 75 local 2038-12-25 -33.8597 -151.2048)
printf '%s\n' "$out" | grep -q "Delta T 75.00 s" || { echo "--delta-t 75: $out"; fail=1; }
printf '%s\n' "$out" | grep -q "^partial *2038-12-25 23:0[45]:" || { echo "Sydney 2038 partial: $out"; fail=1; }
exit $fail
