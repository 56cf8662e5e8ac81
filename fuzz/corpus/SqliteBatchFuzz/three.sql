CREATE TABLE x (a INT);
INSERT INTO x VALUES (1); -- one
SELECT * FROM x;
/* done */ ;