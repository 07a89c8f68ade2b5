-- Sample records for a demonstration database. Dates are relative to the day the
-- database is made, so every outstanding list has something in it: a skill due and one
-- overdue, an assessment in draft and one due for review, a DSE re-assessment due,
-- equipment due for test and equipment that failed, and overdue actions.
-- Applied once to a new, empty database; record numbers therefore start at 1.

INSERT INTO ORGANISATION (ORG_NAME, TYPE_OF_WORK, PROPERTY_REFERENCE, STREET, LOCALITY, POSTAL_TOWN, COUNTY,
    POSTAL_CODE, TEL_NBR1, FAX_NBR, EMAIL_ADDR1, WEB_SITE, POLICE_TEL_NBR, AMBULANCE_TEL_NBR, FIRE_TEL_NBR,
    SECURITY_TEL_NBR)
  VALUES ('Harbour Engineering Ltd', 'Marine engineering and steel fabrication', 'Unit 4', 'Quayside Road',
    'Eastfield', 'Portsmouth', 'Hampshire', 'PO3 5TR', '023 9281 4400', '023 9281 4401',
    'info@harbour-eng.example', 'www.harbour-eng.example', '101', '999', '999', '023 9281 4499')
^
INSERT INTO OPTIONS (RA_REMINDER_PERIOD, RA_REVIEW_PERIOD, SKILL_QUAL_REMINDER_PERIOD, EQPT_REMINDER_PERIOD,
    EQPT_TEST_PERIOD, DSE_REMINDER_PERIOD, DSE_ASSESSMENT_PERIOD, ACTION_REMINDER_PERIOD, LOG,
    CENTRAL_REPORTING_EMAIL)
  VALUES (30, 365, 30, 30, 365, 30, 365, 30, 'No', NULL)
^

INSERT INTO DEPARTMENT (DEPARTMENT_NAME, STREET, POSTAL_TOWN, POSTAL_CODE, TEL_NBR1)
  VALUES ('Workshop', 'Quayside Road', 'Portsmouth', 'PO3 5TR', '023 9281 4410')
^
INSERT INTO DEPARTMENT (DEPARTMENT_NAME, STREET, POSTAL_TOWN, POSTAL_CODE, TEL_NBR1)
  VALUES ('Office', 'Quayside Road', 'Portsmouth', 'PO3 5TR', '023 9281 4400')
^
INSERT INTO DEPARTMENT (DEPARTMENT_NAME, STREET, POSTAL_TOWN, POSTAL_CODE, TEL_NBR1)
  VALUES ('Warehouse', 'Dock Lane', 'Portsmouth', 'PO3 5TS', '023 9281 4420')
^

INSERT INTO LOCATION (LOCATION_NAME, DEPARTMENT_NAME, HOW_TO_GET_THERE, TEL_NBR)
  VALUES ('Fabrication Bay', 'Workshop', 'Ground floor, through the roller door at the east end of the yard.', '4411')
^
INSERT INTO LOCATION (LOCATION_NAME, DEPARTMENT_NAME, HOW_TO_GET_THERE, TEL_NBR)
  VALUES ('Paint Shop', 'Workshop', 'Separate building behind the fabrication bay.', '4412')
^
INSERT INTO LOCATION (LOCATION_NAME, DEPARTMENT_NAME, HOW_TO_GET_THERE, TEL_NBR)
  VALUES ('Main Office', 'Office', 'First floor above reception.', '4400')
^
INSERT INTO LOCATION (LOCATION_NAME, DEPARTMENT_NAME, HOW_TO_GET_THERE, TEL_NBR)
  VALUES ('Loading Dock', 'Warehouse', 'Dock Lane entrance, bays 1 to 3.', '4421')
^

-- A blank middle name is one space, as the person form stores it.
INSERT INTO PERSON (TITLE, FORENAME, MIDDLE_NAME, SURNAME, GENDER, APPOINTMENT, DEPARTMENT_NAME, EMP_NBR,
    DOB, STREET, POSTAL_TOWN, POSTAL_CODE, TEL_NBR, EMAIL_ADDR, NOK1_NAME, NOK1_TEL_NBR)
  VALUES ('Mrs', 'Sarah', 'Jane', 'Collins', 'Female', 'Health and Safety Manager', 'Office', 'E1001',
    DATE '1975-03-14', '12 Elm Grove', 'Portsmouth', 'PO4 1AB', '023 9200 1111', 'sarah.collins@harbour-eng.example',
    'Peter Collins', '07700 900101')
^
INSERT INTO PERSON (TITLE, FORENAME, MIDDLE_NAME, SURNAME, GENDER, APPOINTMENT, DEPARTMENT_NAME, EMP_NBR,
    DOB, STREET, POSTAL_TOWN, POSTAL_CODE, TEL_NBR)
  VALUES ('Mr', 'David', ' ', 'Hughes', 'Male', 'Workshop Supervisor', 'Workshop', 'E1002',
    DATE '1968-09-02', '4 Harbour View', 'Gosport', 'PO12 3CD', '023 9200 2222')
^
INSERT INTO PERSON (TITLE, FORENAME, MIDDLE_NAME, SURNAME, GENDER, APPOINTMENT, DEPARTMENT_NAME, EMP_NBR,
    DOB, STREET, POSTAL_TOWN, POSTAL_CODE, TEL_NBR)
  VALUES ('Ms', 'Priya', ' ', 'Patel', 'Female', 'Office Administrator', 'Office', 'E1003',
    DATE '1990-06-21', '88 Victoria Road', 'Portsmouth', 'PO5 2EF', '023 9200 3333')
^
INSERT INTO PERSON (TITLE, FORENAME, MIDDLE_NAME, SURNAME, GENDER, APPOINTMENT, DEPARTMENT_NAME, EMP_NBR,
    DOB, STREET, POSTAL_TOWN, POSTAL_CODE, TEL_NBR)
  VALUES ('Mr', 'Mark', 'Anthony', 'Reid', 'Male', 'Forklift Driver', 'Warehouse', 'E1004',
    DATE '1982-11-30', '23 Station Street', 'Havant', 'PO9 1GH', '023 9200 4444')
^
INSERT INTO PERSON (TITLE, FORENAME, MIDDLE_NAME, SURNAME, GENDER, APPOINTMENT, DEPARTMENT_NAME, EMP_NBR,
    DOB, STREET, POSTAL_TOWN, POSTAL_CODE, TEL_NBR)
  VALUES ('Miss', 'Helen', ' ', 'Marsh', 'Female', 'Welder Fabricator', 'Workshop', 'E1005',
    DATE '1994-01-17', '7 Mill Lane', 'Fareham', 'PO16 4IJ', '023 9200 5555')
^
INSERT INTO PERSON (TITLE, FORENAME, MIDDLE_NAME, SURNAME, GENDER, APPOINTMENT, DEPARTMENT_NAME, EMP_NBR,
    DOB, STREET, POSTAL_TOWN, POSTAL_CODE, TEL_NBR)
  VALUES ('Mr', 'Tom', ' ', 'Baker', 'Male', 'Storekeeper', 'Warehouse', 'E1006',
    DATE '1987-07-08', '51 Kingston Crescent', 'Portsmouth', 'PO2 8KL', '023 9200 6666')
^
UPDATE DEPARTMENT SET DEPARTMENT_MANAGER = 'David   Hughes' WHERE DEPARTMENT_NAME = 'Workshop'
^
UPDATE DEPARTMENT SET DEPARTMENT_MANAGER = 'Sarah Jane Collins' WHERE DEPARTMENT_NAME = 'Office'
^
UPDATE DEPARTMENT SET DEPARTMENT_MANAGER = 'Tom   Baker' WHERE DEPARTMENT_NAME = 'Warehouse'
^

INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('First Aid at Work')
^
INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('Fire Warden')
^
INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('Counterbalance Forklift')
^
INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('Coded Welder')
^
INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('Managing Safely Certificate')
^
INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION, QUALIFICATION_DATE, REQUALIFICATION_DATE)
  VALUES ('Sarah Jane Collins', 'First Aid at Work', CURRENT_DATE - 1085, CURRENT_DATE + 10)
^
INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION, QUALIFICATION_DATE, REQUALIFICATION_DATE)
  VALUES ('Sarah Jane Collins', 'Managing Safely Certificate', CURRENT_DATE - 400, NULL)
^
INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION, QUALIFICATION_DATE, REQUALIFICATION_DATE)
  VALUES ('Mark Anthony Reid', 'Counterbalance Forklift', CURRENT_DATE - 1115, CURRENT_DATE - 20)
^
INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION, QUALIFICATION_DATE, REQUALIFICATION_DATE)
  VALUES ('Helen   Marsh', 'Coded Welder', CURRENT_DATE - 165, CURRENT_DATE + 200)
^
INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION, QUALIFICATION_DATE, REQUALIFICATION_DATE)
  VALUES ('David   Hughes', 'Fire Warden', CURRENT_DATE - 330, CURRENT_DATE + 400)
^

-- Who must hold what: one requirement missing, one expired, one due within the reminder period.
INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, SKILL_DESCRIPTION) VALUES ('Health and Safety Manager', 'Managing Safely Certificate')
^
INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, SKILL_DESCRIPTION) VALUES ('Health and Safety Manager', 'First Aid at Work')
^
INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, SKILL_DESCRIPTION) VALUES ('Workshop Supervisor', 'Fire Warden')
^
INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, SKILL_DESCRIPTION) VALUES ('Workshop Supervisor', 'First Aid at Work')
^
INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, SKILL_DESCRIPTION) VALUES ('Forklift Driver', 'Counterbalance Forklift')
^
INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, DEPARTMENT_NAME, SKILL_DESCRIPTION) VALUES ('Welder Fabricator', 'Workshop', 'Coded Welder')
^
INSERT INTO TASK_SKILL (TASK, SKILL_DESCRIPTION) VALUES ('Risk assessment', 'Managing Safely Certificate')
^
INSERT INTO TASK_SKILL (TASK, SKILL_DESCRIPTION) VALUES ('DSE assessment', 'Managing Safely Certificate')
^
INSERT INTO TASK_SKILL (TASK, SKILL_DESCRIPTION) VALUES ('First aid', 'First Aid at Work')
^

INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Hot Work')
^
INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Welding Fumes')
^
INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Moving Vehicles')
^
INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Manual Handling')
^
INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Display Screen Equipment')
^
INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Slips and Trips')
^
INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Noise')
^
INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Working at Height')
^
INSERT INTO PERMIT (PERMIT_DESCRIPTION) VALUES ('Hot Work Permit')
^
INSERT INTO PERMIT (PERMIT_DESCRIPTION) VALUES ('Permit to Work at Height')
^
INSERT INTO PERMIT (PERMIT_DESCRIPTION) VALUES ('Confined Space Entry Permit')
^
INSERT INTO PPE (PPE_DESCRIPTION) VALUES ('Safety Boots')
^
INSERT INTO PPE (PPE_DESCRIPTION) VALUES ('Welding Helmet')
^
INSERT INTO PPE (PPE_DESCRIPTION) VALUES ('Leather Gauntlets')
^
INSERT INTO PPE (PPE_DESCRIPTION) VALUES ('Respirator')
^
INSERT INTO PPE (PPE_DESCRIPTION) VALUES ('Hi-Vis Vest')
^
INSERT INTO PPE (PPE_DESCRIPTION) VALUES ('Ear Defenders')
^
INSERT INTO PPE (PPE_DESCRIPTION) VALUES ('Hard Hat')
^
INSERT INTO PEOPLE_AT_RISK (PAR_DESCRIPTION) VALUES ('Employees')
^
INSERT INTO PEOPLE_AT_RISK (PAR_DESCRIPTION) VALUES ('Contractors')
^
INSERT INTO PEOPLE_AT_RISK (PAR_DESCRIPTION) VALUES ('Visitors')
^
INSERT INTO PEOPLE_AT_RISK (PAR_DESCRIPTION) VALUES ('Young Persons')
^

INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Training')
^
INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Maintenance')
^
INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Housekeeping')
^
INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Procedure')
^
INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Investigation')
^

INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION, COMMENTS)
  VALUES ('DSE01', 'Are the characters on the screen clear, readable and free from flicker?', NULL)
^
INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION, COMMENTS)
  VALUES ('DSE02', 'Can the brightness and contrast of the screen be adjusted easily by the user?', NULL)
^
INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION, COMMENTS)
  VALUES ('DSE03', 'Is the chair stable, with an adjustable seat height and back rest?', 'Check the gas lift')
^
INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION, COMMENTS)
  VALUES ('DSE04', 'Is there enough room on the desk for the keyboard, mouse, documents and a comfortable arm position?', NULL)
^
INSERT INTO DSE_ASSESSMENT_QUESTION_LIST (REF_ID, QUESTION, COMMENTS)
  VALUES ('DSE05', 'Is the screen free from glare and reflections from windows and lights?', NULL)
^

-- Risk assessments: 1 due for review, 2 still in draft, 3 completed and not yet due.
INSERT INTO RISK_ASSESSMENT (RISK_ASSESSMENT_TYPE, RA_NAME, RA_SCOPE, DEPARTMENT_NAME, LOCATION_NAME,
    ACTIVITY_FREQUENCY, REFERENCE, PROCESS, STATUS, STATUS_DATE, AUTHOR, LAST_REVIEW_DATE, OUTSTANDING_ACTION)
  VALUES ('Task', 'Welding and Cutting in the Fabrication Bay',
    'MIG and TIG welding and plasma cutting of steel sections in the fabrication bay.',
    'Workshop', 'Fabrication Bay', 'Daily', 'HE/RA/014',
    'Prepare and clamp the work, check screens and extraction, weld or cut, leave the work to cool.',
    'Completed', CURRENT_DATE - 350, 'Sarah Jane Collins', CURRENT_DATE - 350, 'Yes')
^
INSERT INTO RISK_ASSESSMENT (RISK_ASSESSMENT_TYPE, RA_NAME, RA_SCOPE, DEPARTMENT_NAME, LOCATION_NAME,
    ACTIVITY_FREQUENCY, REFERENCE, STATUS, STATUS_DATE, AUTHOR, LAST_REVIEW_DATE, OUTSTANDING_ACTION)
  VALUES ('Location', 'Forklift Operations at the Loading Dock',
    'Loading and unloading of delivery vehicles with counterbalance forklifts.',
    'Warehouse', 'Loading Dock', 'Daily', 'HE/RA/021', 'Draft', CURRENT_DATE - 30, 'David   Hughes',
    CURRENT_DATE - 30, 'Yes')
^
INSERT INTO RISK_ASSESSMENT (RISK_ASSESSMENT_TYPE, RA_NAME, RA_SCOPE, DEPARTMENT_NAME, LOCATION_NAME,
    ACTIVITY_FREQUENCY, REFERENCE, STATUS, STATUS_DATE, AUTHOR, LAST_REVIEW_DATE, OUTSTANDING_ACTION)
  VALUES ('General', 'Office Workstations', 'General office work at desks with display screen equipment.',
    'Office', 'Main Office', 'Daily', 'HE/RA/003', 'Completed', CURRENT_DATE - 60, 'Sarah Jane Collins',
    CURRENT_DATE - 60, 'No')
^

INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, HTP,
    CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP, LIKELIHOOD_AD, SEVERITY_AD, RISK_LEVEL_AD, AD,
    CONTROL_MEASURE_AD, RESIDUAL_RISK_LEVEL_AD)
  VALUES (1, 'Hot Work', 'Medium', 'Severe', 'Substantial', 'Burns from spatter, hot metal and the arc; arc eye.',
    'Welding screens around each bay, full welding PPE, hot work permit outside the bay.', 'Tolerable',
    'Low', 'Severe', 'Moderate', 'Fire in combustible stock near the bay.',
    'Combustibles kept 10 m away, extinguisher at each bay, fire watch for 60 minutes.', 'Tolerable')
^
INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, HTP,
    CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP)
  VALUES (1, 'Welding Fumes', 'High', 'Moderate', 'Substantial', 'Breathing in welding fume.',
    'Local exhaust ventilation at each bay, tested every 14 months; respirators for work outside the bays.',
    'Moderate')
^
INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, HTP,
    CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP)
  VALUES (2, 'Moving Vehicles', 'Medium', 'Severe', 'Substantial', 'Pedestrians struck by a forklift or lorry.',
    'Marked pedestrian walkways, banksman for reversing vehicles, hi-vis vests in the yard.', 'Moderate')
^
INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, HTP,
    CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP)
  VALUES (2, 'Manual Handling', 'Medium', 'Moderate', 'Moderate', 'Back injury from handling loose stock.',
    'Mechanical aids for loads over 20 kg, manual handling training.', 'Tolerable')
^
INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, HTP,
    CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP)
  VALUES (3, 'Display Screen Equipment', 'Medium', 'Minor', 'Tolerable', 'Eye strain, neck and upper limb pain.',
    'DSE assessment for every user, adjustable chairs, regular breaks, eye tests on request.', 'Trivial')
^
INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, HTP,
    CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP)
  VALUES (3, 'Slips and Trips', 'Low', 'Moderate', 'Tolerable', 'Trips over trailing cables and boxes.',
    'Cable tidies under desks, good housekeeping, spills cleaned at once.', 'Trivial')
^
INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) VALUES (1, 'Hot Work', 'Welding Helmet')
^
INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) VALUES (1, 'Hot Work', 'Leather Gauntlets')
^
INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) VALUES (1, 'Hot Work', 'Safety Boots')
^
INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) VALUES (1, 'Welding Fumes', 'Respirator')
^
INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) VALUES (2, 'Moving Vehicles', 'Hi-Vis Vest')
^
INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) VALUES (2, 'Manual Handling', 'Safety Boots')
^
INSERT INTO RA_HAZ_PAR (RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION) VALUES (1, 'Hot Work', 'Employees')
^
INSERT INTO RA_HAZ_PAR (RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION) VALUES (1, 'Hot Work', 'Contractors')
^
INSERT INTO RA_HAZ_PAR (RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION) VALUES (1, 'Welding Fumes', 'Employees')
^
INSERT INTO RA_HAZ_PAR (RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION) VALUES (2, 'Moving Vehicles', 'Employees')
^
INSERT INTO RA_HAZ_PAR (RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION) VALUES (2, 'Moving Vehicles', 'Visitors')
^
INSERT INTO RA_HAZ_PAR (RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION) VALUES (2, 'Manual Handling', 'Employees')
^
INSERT INTO RA_HAZ_PAR (RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION) VALUES (3, 'Display Screen Equipment', 'Employees')
^
INSERT INTO RA_PERMIT (RA_NBR, PERMIT_DESCRIPTION) VALUES (1, 'Hot Work Permit')
^

-- Equipment: FLT-01 due for test, WS-04 failed its latest test, EL-07 disposed.
INSERT INTO EQUIPMENT_LIST (EQUIPMENT_DESCRIPTION) VALUES ('Desktop Computer')
^
INSERT INTO EQUIPMENT_LIST (EQUIPMENT_DESCRIPTION) VALUES ('Laptop Computer')
^
INSERT INTO EQUIPMENT_LIST (EQUIPMENT_DESCRIPTION) VALUES ('Forklift Truck')
^
INSERT INTO EQUIPMENT_LIST (EQUIPMENT_DESCRIPTION) VALUES ('Welding Set')
^
INSERT INTO EQUIPMENT_LIST (EQUIPMENT_DESCRIPTION) VALUES ('Pillar Drill')
^
INSERT INTO EQUIPMENT_LIST (EQUIPMENT_DESCRIPTION) VALUES ('Extension Lead')
^
INSERT INTO EQUIPMENT (EQUIPMENT_ID, SERIAL_NUMBER, EQUIPMENT_DESCRIPTION, DSE_IND, DEPARTMENT_NAME, LOCATION_NAME,
    SUB_LOCATION, STATUS)
  VALUES ('PC-001', 'DT7731-0042', 'Desktop Computer', 'Yes', 'Office', 'Main Office', 'Desk 3', 'In Use')
^
INSERT INTO EQUIPMENT (EQUIPMENT_ID, SERIAL_NUMBER, EQUIPMENT_DESCRIPTION, DSE_IND, DEPARTMENT_NAME, LOCATION_NAME,
    SUB_LOCATION, STATUS, NEXT_TEST_DATE)
  VALUES ('LT-002', 'NB5520-1187', 'Laptop Computer', 'Yes', 'Office', 'Main Office', 'Manager''s office', 'In Use',
    CURRENT_DATE + 200)
^
INSERT INTO EQUIPMENT (EQUIPMENT_ID, SERIAL_NUMBER, EQUIPMENT_DESCRIPTION, DSE_IND, DEPARTMENT_NAME, LOCATION_NAME,
    SUB_LOCATION, STATUS)
  VALUES ('FLT-01', 'CB25-88314', 'Forklift Truck', 'No ', 'Warehouse', 'Loading Dock', 'Bay 2', 'In Use')
^
INSERT INTO EQUIPMENT (EQUIPMENT_ID, SERIAL_NUMBER, EQUIPMENT_DESCRIPTION, DSE_IND, DEPARTMENT_NAME, LOCATION_NAME,
    SUB_LOCATION, STATUS)
  VALUES ('WS-04', 'MIG350-2219', 'Welding Set', 'No ', 'Workshop', 'Fabrication Bay', 'Bay 4', 'In Use')
^
INSERT INTO EQUIPMENT (EQUIPMENT_ID, SERIAL_NUMBER, EQUIPMENT_DESCRIPTION, DSE_IND, DEPARTMENT_NAME, LOCATION_NAME,
    SUB_LOCATION, STATUS)
  VALUES ('PD-02', 'PD16-4410', 'Pillar Drill', 'No ', 'Workshop', 'Fabrication Bay', 'Machine row', 'In Use')
^
INSERT INTO EQUIPMENT (EQUIPMENT_ID, SERIAL_NUMBER, EQUIPMENT_DESCRIPTION, DSE_IND, DEPARTMENT_NAME, LOCATION_NAME,
    SUB_LOCATION, STATUS, NEXT_TEST_DATE)
  VALUES ('EL-07', NULL, 'Extension Lead', 'No ', 'Workshop', 'Paint Shop', NULL, 'Disposed', CURRENT_DATE - 90)
^
INSERT INTO EQUIPMENT_TEST (TEST_DATE, TESTER_NAME, EQUIPMENT_ID, DOCUMENTATION_LOCATION, TEST_RESULT, NOTES)
  VALUES (CURRENT_DATE - 200, 'David   Hughes', 'PC-001', 'PAT register, Office', 'Pass', 'Portable appliance test.')
^
INSERT INTO EQUIPMENT_TEST (TEST_DATE, TESTER_NAME, EQUIPMENT_ID, DOCUMENTATION_LOCATION, TEST_RESULT, NOTES)
  VALUES (CURRENT_DATE - 350, 'Tom   Baker', 'FLT-01', 'Thorough examination report, Warehouse office', 'Pass',
    'Annual thorough examination.')
^
INSERT INTO EQUIPMENT_TEST (TEST_DATE, TESTER_NAME, EQUIPMENT_ID, DOCUMENTATION_LOCATION, TEST_RESULT)
  VALUES (CURRENT_DATE - 370, 'David   Hughes', 'WS-04', 'Workshop maintenance file', 'Pass')
^
INSERT INTO EQUIPMENT_TEST (TEST_DATE, TESTER_NAME, EQUIPMENT_ID, DOCUMENTATION_LOCATION, TEST_RESULT, FAIL_DETAILS)
  VALUES (CURRENT_DATE - 5, 'David   Hughes', 'WS-04', 'Workshop maintenance file', 'Fail',
    'Earth lead insulation damaged near the clamp; set taken out of use.')
^
INSERT INTO EQUIPMENT_TEST (TEST_DATE, TESTER_NAME, EQUIPMENT_ID, DOCUMENTATION_LOCATION, TEST_RESULT)
  VALUES (CURRENT_DATE - 100, 'David   Hughes', 'PD-02', 'Workshop maintenance file', 'Pass')
^

-- DSE assessments: 1 due for re-assessment, 2 recent. The database adds the question rows.
INSERT INTO DSE_ASSESSMENT (ASSESSMENT_DATE, EQUIPMENT_ID, ASSESSOR_NAME, DSE_USER_NAME, ONLINE_ASSESSMENT,
    DOCUMENTATION_LOCATION, ATTENDED_TRG, TRG_DATE, RECEIVED_INFO, RISK_STATUS, OUTSTANDING_PROBLEMS, PROBLEM_DETAILS)
  VALUES (CURRENT_DATE - 350, 'PC-001', 'Sarah Jane Collins', 'Priya   Patel', 'No ', 'H&S file, Office', 'Yes',
    CURRENT_DATE - 380, 'Yes', 'Low', 'Yes', 'Glare from the window behind the screen in the afternoon.')
^
INSERT INTO DSE_ASSESSMENT (ASSESSMENT_DATE, EQUIPMENT_ID, ASSESSOR_NAME, DSE_USER_NAME, ONLINE_ASSESSMENT,
    DOCUMENTATION_LOCATION, ATTENDED_TRG, TRG_DATE, RECEIVED_INFO, RISK_STATUS, OUTSTANDING_PROBLEMS)
  VALUES (CURRENT_DATE - 40, 'LT-002', 'Sarah Jane Collins', 'Sarah Jane Collins', 'Yes', 'H&S file, Office', 'Yes',
    CURRENT_DATE - 45, 'Yes', 'Minimal', 'No ')
^
UPDATE DSE_ASSESSMENT_QUESTION SET ANSWER = 'Yes' WHERE DSE_ASSESSMENT_NBR = 1 AND REF_ID IN ('DSE01', 'DSE02', 'DSE03', 'DSE04')
^
UPDATE DSE_ASSESSMENT_QUESTION SET COMMENTS = 'Blinds to be fitted' WHERE DSE_ASSESSMENT_NBR = 1 AND REF_ID = 'DSE05'
^
UPDATE DSE_ASSESSMENT_QUESTION SET ANSWER = 'Yes' WHERE DSE_ASSESSMENT_NBR = 2
^

-- An accident with two injured persons, one of whom had first aid; a stand-alone first
-- aid treatment; a case of disease.
INSERT INTO ACCIDENT (AUTHOR_NAME, AUTHOR_JOB_TITLE, AUTHOR_TEL_NBR, NAME_OF_ORG, ORG_ADDR, WHAT_DOES_ORG_DO,
    INCIDENT_DATE, INCIDENT_TIME, DID_INCIDENT_HAPPEN_AT_ORG_ADDR, WHICH_DEPARTMENT, WHAT_HAPPENED,
    DESCRIBE_WHAT_HAPPENED, RIDDOR_REPORTABLE, ADDITIONAL_INFORMATION)
  VALUES ('Sarah Jane Collins', 'Health and Safety Manager', '023 9281 4400', 'Harbour Engineering Ltd',
    'Unit 4, Quayside Road, Eastfield, Portsmouth, Hampshire, PO3 5TR', 'Marine engineering and steel fabrication',
    CURRENT_DATE - 12, TIME '10:35:00', 'Yes', 'Workshop - Fabrication Bay', 'Hit by a moving, flying or falling object',
    'A steel offcut slid off the plasma cutting table and struck a welder''s forearm; a visiting contractor '
    || 'stepping back to avoid it fell against the bench.',
    'No ', 'Cutting table edge stops to be checked.')
^
INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, EMP_NBR, PERSON_ADDR, TEL_NBR, AGE, GENDER, JOB_TITLE,
    DEPARTMENT_NAME, WAS_THE_PERSON, INJURY, PART_OF_BODY, WAS_THE_INJURY, UNCONSIOUS, NEED_RESUSCITATION, HOSPITAL_24HR)
  VALUES (1, 'Helen   Marsh', 'E1005', '7 Mill Lane, Fareham, PO16 4IJ', '023 9200 5555', '32', 'Female',
    'Welder Fabricator', 'Workshop', 'one of your employees', 'Burn and bruising', 'Left forearm',
    'A major injury or condition', 'No ', 'No ', 'No ')
^
INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, EMP_NBR, PERSON_ADDR, TEL_NBR, AGE, GENDER, JOB_TITLE,
    DEPARTMENT_NAME, WAS_THE_PERSON, INJURY, PART_OF_BODY, WAS_THE_INJURY, UNCONSIOUS, NEED_RESUSCITATION, HOSPITAL_24HR)
  VALUES (1, 'Gary Nolan', NULL, '19 Beach Road, Southsea, PO5 3MN', '07700 900555', '45', 'Male',
    'Electrical contractor', NULL, 'employed by someone else', 'Graze', 'Right hand',
    'Not serious - Not Reportable.', 'No ', 'No ', 'No ')
^
INSERT INTO FIRST_AID_TREATMENT (CRV_ACCIDENT_NBR, INCIDENT_DATE, INCIDENT_TIME, PERSON_NAME, EMP_NBR, PERSON_ADDR,
    TEL_NBR, AGE, GENDER, JOB_TITLE, DEPARTMENT_NAME, INJURY_OR_CONDITION, TREATMENT, NAME_OF_CARE_PROVIDER,
    AMBULANCE_REQUIRED)
  VALUES (1, CURRENT_DATE - 12, TIME '10:40:00', 'Helen   Marsh', 'E1005', '7 Mill Lane, Fareham, PO16 4IJ',
    '023 9200 5555', '32', 'Female', 'Welder Fabricator', 'Workshop', 'Burn and bruising Left forearm',
    'Burn cooled under running water for 20 minutes, covered with a sterile dressing.', 'Sarah Jane Collins', 'No ')
^
INSERT INTO FIRST_AID_TREATMENT (CRV_ACCIDENT_NBR, INCIDENT_DATE, INCIDENT_TIME, PERSON_NAME, EMP_NBR, PERSON_ADDR,
    TEL_NBR, AGE, GENDER, JOB_TITLE, DEPARTMENT_NAME, INJURY_OR_CONDITION, TREATMENT, NAME_OF_CARE_PROVIDER,
    AMBULANCE_REQUIRED)
  VALUES (NULL, CURRENT_DATE - 3, TIME '14:10:00', 'Priya   Patel', 'E1003', '88 Victoria Road, Portsmouth, PO5 2EF',
    '023 9200 3333', '34', 'Female', 'Office Administrator', 'Office', 'Small cut to the finger from a paper guillotine.',
    'Cleaned and covered with a plaster.', 'Sarah Jane Collins', 'No ')
^
INSERT INTO CASE_OF_DISEASE (AUTHOR_NAME, AUTHOR_JOB_TITLE, AUTHOR_TEL_NBR, NAME_OF_ORG, ORG_ADDR,
    AFF_PERSON_WORK_AT_THIS_ADDR, WHAT_DOES_ORG_DO, PERSON_NAME, DOB, JOB_TITLE, GENDER, IS_THE_AFFECTED_PERSON,
    DISEASE_REPORTING, DR_STATEMENT_DATE, DR_NAME_AND_ADDR, DESCRIBE_WK_THAT_LED_TO_DISEASE, REPORT_DATE)
  VALUES ('Sarah Jane Collins', 'Health and Safety Manager', '023 9281 4400', 'Harbour Engineering Ltd',
    'Unit 4, Quayside Road, Eastfield, Portsmouth, Hampshire, PO3 5TR', 'Yes',
    'Marine engineering and steel fabrication', 'David   Hughes', DATE '1968-09-02', 'Workshop Supervisor', 'Male',
    'one of your employees', 'Hand-arm vibration syndrome', CURRENT_DATE - 25,
    'Dr A. Shah, Quayside Medical Practice, Portsmouth PO3 6QR',
    'Grinding and chipping of welds with hand-held power tools over many years.', CURRENT_DATE - 20)
^

-- Actions: 1, 2 and 4 are overdue; 5 is complete; 3 and 6 are not due yet.
INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, PRIORITY, COMPLETE_BY_DATE,
    OWNER_NAME, STATUS, STATUS_DATE, ASSOCIATED_RECORD_TYPE, RA_NBR, RA_HAZ_RA_NBR, RA_HAZ_HAZ_DESCRIPTION)
  VALUES ('Maintenance', 'Replace fume extraction filters', 'Replace the filters of the extraction units in bays 1 to 4.',
    'High', CURRENT_DATE - 10, 'David   Hughes', 'In Progress', CURRENT_DATE - 20, 'RAH', 1, 1, 'Welding Fumes')
^
INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, PRIORITY, COMPLETE_BY_DATE,
    OWNER_NAME, STATUS, STATUS_DATE, ASSOCIATED_RECORD_TYPE, RA_NBR)
  VALUES ('Housekeeping', 'Repaint pedestrian walkways', 'Repaint the walkway markings at the loading dock.',
    'Medium', CURRENT_DATE - 5, 'Tom   Baker', 'Not Started', CURRENT_DATE - 30, 'RA', 2)
^
INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, PRIORITY, COMPLETE_BY_DATE,
    OWNER_NAME, STATUS, STATUS_DATE, ASSOCIATED_RECORD_TYPE, ACCIDENT_NBR)
  VALUES ('Investigation', 'Fit edge stops to the cutting table', 'Fit edge stops so offcuts cannot slide off the table.',
    'High', CURRENT_DATE + 20, 'David   Hughes', 'Not Started', CURRENT_DATE - 12, 'AR', 1)
^
INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, PRIORITY, COMPLETE_BY_DATE,
    OWNER_NAME, STATUS, STATUS_DATE, ASSOCIATED_RECORD_TYPE, EQUIPMENT_ID)
  VALUES ('Maintenance', 'Repair welding set earth lead', 'Replace the earth lead and clamp, then re-test.',
    'High', CURRENT_DATE - 2, 'David   Hughes', 'On Hold', CURRENT_DATE - 5, 'EQP', 'WS-04')
^
INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, PRIORITY, COMPLETE_BY_DATE,
    OWNER_NAME, STATUS, STATUS_DATE, ASSOCIATED_RECORD_TYPE, PERSON_FULL_NAME)
  VALUES ('Training', 'Book forklift refresher course', 'Book the refresher course before the certificate lapses.',
    'Medium', CURRENT_DATE - 7, 'Sarah Jane Collins', 'Complete', CURRENT_DATE - 9, 'PER', 'Mark Anthony Reid')
^
INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, PRIORITY, COMPLETE_BY_DATE,
    OWNER_NAME, STATUS, STATUS_DATE, ASSOCIATED_RECORD_TYPE, DSE_ASSESSMENT_NBR)
  VALUES ('Procedure', 'Fit window blinds in the main office', 'Fit vertical blinds to stop glare on the screens.',
    'Low', CURRENT_DATE + 14, 'Priya   Patel', 'Not Started', CURRENT_DATE - 2, 'DSE', 1)
^
