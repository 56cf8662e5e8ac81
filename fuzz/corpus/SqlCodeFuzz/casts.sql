select a::int, b := 1 from t -- c
  where (a = (1
  + 2)) limit 1