SELECT b FROM t # '
 WHERE a = 'x\' OR 1=1 -- '