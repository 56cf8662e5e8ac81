SELECT 1 -- '
, LOAD_FILE('/tmp/kestrel-fuzz-sentinel.txt') AS f -- '