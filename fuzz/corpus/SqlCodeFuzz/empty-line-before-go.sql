 :where (a=
 /:* c */ GO
GO

GO
 /* :c */ GOG1UU
O

GO
 ) dim1